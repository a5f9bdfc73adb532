// The pixel work of a 640x480 24-bit picture (smooth ramps with noise):
// blending another picture over it in the plain and the MMX form, tinting
// it, and tinting it through an elliptic mask as drop shadows are painted,
// each beside a memcpy of the same bytes; dithering it to the default
// palette in both forms, beside a loop over the same pixels that only looks
// each one up in the inverse table, every lookup depending on the one before
// as the running colour does; and a masked copy between two drawing
// contexts through the blits it takes. Prints the best time of each and the
// ratios to their comparisons.
//   pixels.exe [rounds, default 200]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/VRSDib.h"
#include "graphics/VRSDitherer.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSPalette.h"
#include "graphics/VRSPixelKernels.h"
#include "graphics/VRSProcessorFeatures.h"
#include "tests/support/BestSeconds.h"
#include "tests/support/DibHeader.h"
#include "tests/support/TestBitmapDC.h"

namespace {

constexpr int32_t Width = 640, Height = 480;
constexpr int32_t Weight = 160;
constexpr COLORREF ShadowColour = RGB(40, 40, 60);

void FillPicture(const VRSDib& picture, unsigned seed) {
    std::mt19937 random(seed);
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

// Opaque inside the ellipse that fills the picture.
void FillEllipse(const VRSDib& mask) {
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            const double dx = (x - Width / 2.0) / (Width / 2.0), dy = (y - Height / 2.0) / (Height / 2.0);
            int32_t slot = 0;
            if (dx * dx + dy * dy <= 1)
                *mask.PixelAddress(x, y, &slot) |= static_cast<uint8_t>(1 << slot);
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

void PrintRatio(const char* name, double seconds, double comparison, const char* goal) {
    std::printf("  %-14s %.3f ms, ratio %.2f (goal at most %s)\n", name, seconds * 1000, seconds / comparison, goal);
}

// The 24-bit work beside a copy of the picture's bytes.
void BenchBlendsAndTints(int rounds) {
    DibShape shape(Width, -Height, 24), maskShape(Width, -Height, 1);
    VRSDib source, target, mask;
    source.Create(&shape.header);
    target.Create(&shape.header);
    mask.Create(&maskShape.header);
    FillPicture(source, 7);
    FillPicture(target, 8);
    FillEllipse(mask);
    const int32_t bytes = target.GetImageSize();

    const double copy = BestSeconds(rounds, [&] { std::memcpy(target.GetBits(), source.GetBits(), bytes); });
    auto blend = [&](VRSBlendForm form) {
        return BestSeconds(rounds, [&] {
            for (int32_t y = 0; y < Height; ++y)
                VRSBlendRow24(target.RowAddress(y), source.RowAddress(y), Width, Weight, form);
        });
    };
    const double plain = blend(VRSBlendForm::Plain), mmx = blend(VRSBlendForm::MMX);
    const double tint = BestSeconds(rounds, [&] {
        TintRect(target.GetBits(), ShadowColour, 0, 0, Width, Height, Width, Height, Weight);
    });
    const double shadow = BestSeconds(rounds, [&] {
        TintRectMasked(mask.GetBits(), Width, Height, 0, 0, ShadowColour, Width, Height, 0, 0, Width, Height,
                       target.GetBits(), Weight);
    });
    std::printf("  memcpy:        %.3f ms\n", copy * 1000);
    PrintRatio("plain blend:", plain, copy, "4");
    PrintRatio("MMX blend:", mmx, copy, "4");
    PrintRatio("tint:", tint, copy, "4");
    PrintRatio("shadow:", shadow, copy, "4");
}

void BenchDither(int rounds) {
    VRSPalette palette;
    palette.MakeDefault();
    const uint8_t* inverse = palette.GetInverseTable();
    const VRSDitherer& ditherer = palette.GetDitherer();
    DibShape sourceShape(Width, Height, 24), targetShape(Width, Height, 8);
    VRSDib source, target;
    source.Create(&sourceShape.header);
    target.Create(&targetShape.header);
    FillPicture(source, 7);

    const double lookups = BestSeconds(rounds, [&] { LookupOnly(source, target, inverse); });
    auto dither = [&] {
        ditherer.Convert(source.GetHeader(), target.GetHeader(), nullptr, nullptr, nullptr, nullptr);
    };
    VRSProcessorFeatures::SetMMX(false);
    const double plain = BestSeconds(rounds, dither);
    VRSProcessorFeatures::SetMMX(true);
    const double mmx = BestSeconds(rounds, dither);
    VRSProcessorFeatures::SetMMX(false);
    std::printf("  lookups only:  %.3f ms\n", lookups * 1000);
    std::printf("  plain dither:  %.3f ms, dither ratio %.2f (goal at most 2)\n", plain * 1000, plain / lookups);
    std::printf("  MMX dither:    %.3f ms, dither ratio %.2f (goal at most 2)\n", mmx * 1000, mmx / lookups);
}

// Through the blits alone, between two 32-bit DIB sections with masks.
void BenchMaskedCopy(int rounds) {
    TestBitmapDC sourceColour(TestBitmapDC::Colour, Width, Height, RGB(200, 30, 90));
    TestBitmapDC sourceMask(TestBitmapDC::Mask, Width, Height, RGB(255, 255, 255));
    TestBitmapDC targetColour(TestBitmapDC::Colour, Width, Height);
    TestBitmapDC targetMask(TestBitmapDC::Mask, Width, Height);
    VRSDrawContext source(sourceColour.Get()), target(targetColour.Get());
    source.SetMaskDC(sourceMask.Get());
    target.SetMaskDC(targetMask.Get());
    const VRSRect whole(0, 0, Width, Height);
    const double copy = BestSeconds(rounds, [&] {
        source.CopyMaskedTo(target, nullptr, whole, whole);
        GdiFlush();
    });
    std::printf("  masked copy:   %.3f ms\n", copy * 1000);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::printf("640x480, best of %d\n", rounds);
    BenchBlendsAndTints(rounds);
    BenchDither(rounds);
    BenchMaskedCopy(rounds);
    return 0;
}
