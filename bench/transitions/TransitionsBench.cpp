// One step of each page transition at 640x480 and 1024x768, as the player
// takes it stepped: the step itself, then the effect drawing the whole page
// into the view's canvas, as the view's flush has it present the rect the
// step invalidated. The page image is a window-less view's screen buffer at
// the screen's depth; the old picture is what the canvas shows. Each step
// advances by the effect's own increment; the slowest step of a run (each
// step at its best over the runs) is printed in milliseconds and as a ratio
// to a memcpy of one 32-bit frame of the same size in the same run. Goal: every step at
// 1024x768 within a 60 Hz frame.
//   transitions.exe [runs, default 20]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "presentation/effects/VRSBlindFX.h"
#include "presentation/effects/VRSBlockFX.h"
#include "presentation/effects/VRSFadeFX.h"
#include "presentation/effects/VRSJigsawFX.h"
#include "presentation/effects/VRSPixelFX.h"
#include "presentation/effects/VRSScrollFX.h"
#include "presentation/effects/VRSShapeFX.h"
#include "presentation/effects/VRSSlideFX.h"
#include "presentation/effects/VRSZoomFX.h"
#include "tests/support/BestSeconds.h"
#include "tests/support/EffectProbe.h"

namespace {

constexpr double FrameMilliseconds = 1000.0 / 60;

struct Size {
    int32_t width, height;
};

double FrameCopySeconds(const Size& size, int rounds) {
    const size_t bytes = size_t(size.width) * size_t(size.height) * 4;
    std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
    return BestSeconds(rounds, [&] { std::memcpy(to.data(), from.data(), bytes); });
}

// The slowest step of a run: each step's best time over the runs, and the
// largest of those.
template <class FX, class Fields>
void BenchStep(const char* name, const Fields& fields, const Size& size, double copy, int rounds) {
    const VRSRect page(0, 0, size.width, size.height);
    EffectProbe<FX> probe(page, fields);
    probe.view.Show();
    std::vector<double> best;
    for (int round = 0; round < rounds; ++round) {
        probe.fx.Start(false);
        size_t index = 0;
        for (int32_t step = probe.fx.GetStepIncrement(); step <= probe.fx.GetStepCount();
             step += probe.fx.GetStepIncrement(), ++index) {
            const double seconds = BestSeconds(1, [&] {
                probe.fx.DrawStep(step);
                probe.fx.Draw(page, page);
                GdiFlush();
            });
            probe.view.Flush();
            if (index == best.size())
                best.push_back(seconds);
            best[index] = std::min(best[index], seconds);
        }
    }
    const double slowest = best.empty() ? 0 : *std::max_element(best.begin(), best.end());
    const double milliseconds = slowest * 1000;
    std::printf("  %-22s %8.3f ms, ratio %6.2f%s\n", name, milliseconds, slowest / copy,
                size.width >= 1024 && milliseconds > FrameMilliseconds ? "  (over a 60 Hz frame)" : "");
}

void BenchSize(const Size& size, int rounds) {
    const double copy = FrameCopySeconds(size, rounds);
    std::printf("%dx%d, best of %d runs; memcpy of a frame: %.3f ms\n", size.width, size.height, rounds, copy * 1000);
    BenchStep<VRSFadeFX>("cross-fade", VRSFadeFX::FadeFXProperties::Fields{500, 8, -1}, size, copy, rounds);
    BenchStep<VRSFadeFX>("fade through black", VRSFadeFX::FadeFXProperties::Fields{500, 8, 0}, size, copy, rounds);
    BenchStep<VRSPixelFX>("dissolve", VRSPixelFX::PixelFXProperties::Fields{500, VRSPixelFX::Dissolve}, size, copy,
                          rounds);
    BenchStep<VRSPixelFX>("interlace", VRSPixelFX::PixelFXProperties::Fields{500, VRSPixelFX::Interlace}, size,
                          copy, rounds);
    BenchStep<VRSPixelFX>("line sweep", VRSPixelFX::PixelFXProperties::Fields{500, VRSPixelFX::Sweep}, size, copy,
                          rounds);
    BenchStep<VRSBlindFX>("blinds from the middle", VRSBlindFX::BlindFXProperties::Fields{4, 2, 500, 1, 1}, size,
                          copy, rounds);
    BenchStep<VRSScrollFX>("wipe", VRSScrollFX::ScrollFXProperties::Fields{1, 0, 500, 1}, size, copy, rounds);
    BenchStep<VRSScrollFX>("scroll", VRSScrollFX::ScrollFXProperties::Fields{0, 1, 500, 0}, size, copy, rounds);
    BenchStep<VRSSlideFX>("slide", VRSSlideFX::SlideFXProperties::Fields{1, 0, 500}, size, copy, rounds);
    BenchStep<VRSBlockFX>("random blocks", VRSBlockFX::BlockFXProperties::Fields{10, 10, 500, 10}, size, copy,
                          rounds);
    BenchStep<VRSBlockFX>("blocks, 64 x 48 spiral", VRSBlockFX::BlockFXProperties::Fields{64, 48, 500, 9}, size,
                          copy, rounds);
    BenchStep<VRSJigsawFX>("jigsaw", VRSBlockFX::BlockFXProperties::Fields{10, 10, 500, 10}, size, copy, rounds);
    BenchStep<VRSShapeFX>("circles, 4 x 3", VRSShapeFX::ShapeFXProperties::Fields{0, 256, 5, 4, 3, 0, 500}, size,
                          copy, rounds);
    BenchStep<VRSShapeFX>("turning stars", VRSShapeFX::ShapeFXProperties::Fields{2, 256, 5, 1, 1, 360, 500}, size,
                          copy, rounds);
    BenchStep<VRSZoomFX>("zoom into the centre", VRSZoomFX::ZoomFXProperties::Fields{500, 5}, size, copy, rounds);
    BenchStep<VRSZoomFX>("stretched zoom", VRSZoomFX::ZoomFXProperties::Fields{500, 0x15}, size, copy, rounds);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    for (const Size& size : {Size{640, 480}, Size{1024, 768}})
        BenchSize(size, rounds);
    return 0;
}
