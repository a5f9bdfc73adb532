// Dithers a 640x480 24-bit picture (smooth ramps with noise) to the default
// palette, in the plain and the MMX form, and runs a loop over the same
// pixels that only looks each one up in the inverse table, every lookup
// depending on the one before as the running colour does. Prints the best
// time per picture of each and the ratios to the lookup loop.
//   dither.exe [rounds, default 200]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "graphics/VRSDib.h"
#include "graphics/VRSDitherer.h"
#include "graphics/VRSPalette.h"
#include "graphics/VRSProcessorFeatures.h"
#include "tests/support/DibHeader.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t Width = 640, Height = 480;

void FillPicture(const VRSDib& picture) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int32_t y = 0; y < Height; ++y) {
        for (int32_t x = 0; x < Width; ++x) {
            uint8_t* pixel = picture.PixelAddress(x, y);
            pixel[0] = static_cast<uint8_t>(std::clamp(x * 255 / Width + noise(random), 0, 255));
            pixel[1] = static_cast<uint8_t>(std::clamp(y * 255 / Height + noise(random), 0, 255));
            pixel[2] = static_cast<uint8_t>(std::clamp((x + y) * 255 / (Width + Height) + noise(random), 0, 255));
        }
    }
}

// One inverse-table lookup a pixel, each waiting for the one before as the
// running colour does: the next pixel's colour takes bits of the index found,
// and its cell is worked out from that colour. No palette colours, no misses,
// no clamping.
void LookupOnly(const VRSDib& source, const VRSDib& target, const uint8_t* inverse) {
    for (int32_t y = 0; y < Height; ++y) {
        const uint8_t* pixel = source.RowAddress(y);
        uint8_t* out = target.RowAddress(y);
        uint32_t index = 0;
        for (int32_t x = 0; x < Width; ++x, pixel += 3) {
            const uint32_t blue = pixel[0] ^ (index & 7), green = pixel[1] ^ (index & 7), red = pixel[2] ^ (index & 7);
            index = inverse[(red >> 3) | ((green & 0xF8) << 2) | ((blue & 0xF8) << 7)];
            out[x] = static_cast<uint8_t>(index);
        }
    }
}

template <typename Run>
double BestSeconds(int rounds, Run run) {
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    VRSPalette palette;
    palette.MakeDefault();
    const uint8_t* inverse = palette.GetInverseTable();
    const VRSDitherer& ditherer = palette.GetDitherer();
    DibShape sourceShape(Width, Height, 24), targetShape(Width, Height, 8);
    VRSDib source, target;
    source.Create(&sourceShape.header);
    target.Create(&targetShape.header);
    FillPicture(source);

    const double lookups = BestSeconds(rounds, [&] { LookupOnly(source, target, inverse); });
    auto dither = [&] {
        ditherer.Convert(source.GetHeader(), target.GetHeader(), nullptr, nullptr, nullptr, nullptr);
    };
    VRSProcessorFeatures::SetMMX(false);
    const double plain = BestSeconds(rounds, dither);
    VRSProcessorFeatures::SetMMX(true);
    const double mmx = BestSeconds(rounds, dither);

    std::printf("640x480, best of %d\n", rounds);
    std::printf("  lookups only: %.3f ms\n", lookups * 1000);
    std::printf("  plain dither: %.3f ms, ratio %.2f (goal at most 2)\n", plain * 1000, plain / lookups);
    std::printf("  MMX dither:   %.3f ms, ratio %.2f (goal at most 2)\n", mmx * 1000, mmx / lookups);
    return 0;
}
