// One step of each page transition at 640x480, 1024x768 and 1920x1080, as
// the player takes it stepped: the step itself, then the effect drawing the
// whole page into the view's canvas, as the view's flush has it present the
// rect the step invalidated. The page image is a window-less view's screen
// buffer at the screen's depth; the old picture is what the canvas shows.
// Each step advances by the effect's own increment; the slowest step of a
// run (each step at its best over the runs) is printed in milliseconds and
// as a ratio to a memcpy of one 32-bit frame of the same size in the same
// run. Goals: every step at 1024x768 within a quarter of a 60 Hz frame, the
// two fades there within 25 memcpys, and every step at 1920x1080 within a
// frame. Before the rows of each size, a halfway cross-fade step in its
// phases: the off-screen pictures made (at the first step, and kept at the
// next), the pictures drawn, the mix and the copy to the view; and the last
// step but one of the stretched zoom, which stretches nearly the whole
// frame: the platform's stretch of it, and the phases of the stretch through
// kept pictures that the zoom draws with: the pictures made (and kept), the
// new picture's rect taken into the one, stretched into the other, and
// copied to the view.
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
#include "presentation/effects/VRSKeptStretch.h"
#include "presentation/effects/VRSPixelFX.h"
#include "presentation/effects/VRSScrollFX.h"
#include "presentation/effects/VRSShapeFX.h"
#include "presentation/effects/VRSSlideFX.h"
#include "presentation/effects/VRSZoomFX.h"
#include "tests/support/BestSeconds.h"
#include "tests/support/EffectProbe.h"

namespace {

constexpr double FrameMilliseconds = 1000.0 / 60;
constexpr double FadeRatioGoal = 25;

struct Size {
    int32_t width, height;
};

// The goal of a step at a size, in milliseconds; none below 1024x768.
double StepGoal(const Size& size) {
    if (size.width >= 1920)
        return FrameMilliseconds;
    return size.width >= 1024 ? FrameMilliseconds / 4 : 0;
}

double FrameCopySeconds(const Size& size, int rounds) {
    const size_t bytes = size_t(size.width) * size_t(size.height) * 4;
    std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
    return BestSeconds(rounds, [&] { std::memcpy(to.data(), from.data(), bytes); });
}

// The slowest step of a run: each step's best time over the runs, and the
// largest of those.
template <class FX, class Fields>
void BenchStep(const char* name, const Fields& fields, const Size& size, double copy, int rounds,
               bool fade = false) {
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
    const double goal = StepGoal(size);
    std::printf("  %-22s %8.3f ms, ratio %6.2f", name, milliseconds, slowest / copy);
    if (goal > 0)
        std::printf(" (goal at most %.1f ms%s)%s", goal, fade && size.width == 1024 ? ", ratio 25" : "",
                    milliseconds > goal || (fade && size.width == 1024 && slowest / copy > FadeRatioGoal)
                        ? "  OVER"
                        : "");
    std::printf("\n");
}

// A phase of a step at its best over the rounds, in milliseconds, with what
// it left for the platform to draw.
template <class Phase>
double PhaseMilliseconds(int rounds, Phase phase) {
    return BestSeconds(rounds, [&] {
               phase();
               GdiFlush();
           }) *
           1000;
}

// A halfway cross-fade step, phase by phase, each at its best.
void BenchFadePhases(const Size& size, int rounds) {
    const VRSRect page(0, 0, size.width, size.height);
    EffectProbe<VRSFadeFX> probe(page, VRSFadeFX::FadeFXProperties::Fields{500, 8, VRSFadeFX::CrossFade});
    probe.view.Show();
    probe.view.Flush();
    probe.fx.Start(false);
    probe.fx.DrawStep(4);
    const VRSFadeFX::Mix mix = probe.fx.CurrentMix();
    const double first = BestSeconds(1, [&] { probe.fx.PreparePictures(page, mix); }) * 1000;
    const double kept = PhaseMilliseconds(rounds, [&] { probe.fx.PreparePictures(page, mix); });
    const double pictures = PhaseMilliseconds(rounds, [&] { probe.fx.DrawPictures(page, page, mix); });
    const double mixing = PhaseMilliseconds(rounds, [&] { probe.fx.MixPictures(page, mix); });
    const double present = PhaseMilliseconds(rounds, [&] { probe.fx.PresentMix(page); });
    std::printf("  a cross-fade step: pictures made %.3f ms (kept %.3f ms), drawn %.3f ms, mixed %.3f ms, "
                "copied to the view %.3f ms\n",
                first, kept, pictures, mixing, present);
}

// The last step but one of the stretched zoom, phase by phase, each at its
// best.
void BenchZoomPhases(const Size& size, int rounds) {
    const VRSRect page(0, 0, size.width, size.height);
    EffectProbe<VRSZoomFX> probe(page, VRSZoomFX::ZoomFXProperties::Fields{500, 0x15});
    probe.view.Show();
    probe.view.Flush();
    probe.fx.Start(false);
    probe.fx.DrawStep(probe.fx.GetStepCount() - probe.fx.GetStepIncrement());
    VRSBitmapObjectSurface& image = probe.view.Buffer();
    const VRSRect source = probe.fx.MapToNewPicture(page);
    const double platform = PhaseMilliseconds(rounds, [&] { image.DrawTo(source, page, nullptr, nullptr, 0); });
    VRSKeptStretch stretch;
    bool prepared = false;
    const double first = BestSeconds(1, [&] { prepared = stretch.Prepare(image, source, page, page); }) * 1000;
    if (!prepared) {
        std::printf("  a stretched zoom step: kept pictures declined\n");
        return;
    }
    const double kept = PhaseMilliseconds(rounds, [&] { stretch.Prepare(image, source, page, page); });
    const double taken = PhaseMilliseconds(rounds, [&] { stretch.Take(image, source); });
    const double stretched = PhaseMilliseconds(rounds, [&] { stretch.Stretch(source, page); });
    const double present = PhaseMilliseconds(rounds, [&] { stretch.Present(image, page); });
    std::printf("  a stretched zoom step (%dx%d onto the frame): the platform's stretch %.3f ms; through kept "
                "pictures: made %.3f ms (kept %.3f ms), rect taken %.3f ms, stretched %.3f ms, copied to the view "
                "%.3f ms\n",
                source.GetWidth(), source.GetHeight(), platform, first, kept, taken, stretched, present);
}

void BenchSize(const Size& size, int rounds) {
    const double copy = FrameCopySeconds(size, rounds);
    std::printf("%dx%d, best of %d runs; memcpy of a frame: %.3f ms\n", size.width, size.height, rounds, copy * 1000);
    BenchFadePhases(size, rounds);
    BenchZoomPhases(size, rounds);
    BenchStep<VRSFadeFX>("cross-fade", VRSFadeFX::FadeFXProperties::Fields{500, 8, -1}, size, copy, rounds, true);
    BenchStep<VRSFadeFX>("fade through black", VRSFadeFX::FadeFXProperties::Fields{500, 8, 0}, size, copy, rounds,
                         true);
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
    for (const Size& size : {Size{640, 480}, Size{1024, 768}, Size{1920, 1080}})
        BenchSize(size, rounds);
    return 0;
}
