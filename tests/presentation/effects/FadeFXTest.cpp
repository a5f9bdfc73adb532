#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>

#include "graphics/VRSBitmapObjectSurface.h"
#include "presentation/effects/VRSFadeFX.h"
#include "tests/support/EffectProbe.h"

namespace {

using Mix = VRSFadeFX::Mix;

struct FadeCase {
    const char* name;
    int32_t b;
    int32_t steps;
    int32_t colour;
    Mix mix; // new under, new transparency, tint
};

const FadeCase fadeCases[] = {
    {"ThroughBlackStartsOld", 0, 8, 0, {false, -1, 0}},
    {"ThroughBlackDarkensTheOld", 2, 8, 0, {false, -1, 128}},
    {"ThroughBlackIsSolidHalfway", 4, 8, 0, {false, -1, 256}},
    {"ThroughBlackLightensTheNew", 6, 8, 0, {true, -1, 127}},
    {"ThroughBlackEndsNew", 8, 8, 0, {true, -1, -1}},
    {"CrossFadeStartsWithoutTheNew", 0, 8, -1, {false, -1, 0}},
    {"CrossFadeHalfway", 4, 8, -1, {false, 127, 0}},
    {"CrossFadeEndsOpaque", 8, 8, -1, {false, 0, 0}},
    {"NoStepsCrossFadeShowsTheNew", 0, 0, -1, {true, -1, 0}},
    {"NoStepsThroughAColourShowsTheNew", 0, 0, 0x0000FF, {true, -1, 0}},
};

class FadeMix : public testing::TestWithParam<FadeCase> {};

} // namespace

TEST_P(FadeMix, WeighsThePicturesAndTheColour) {
    const FadeCase& c = GetParam();
    const Mix mix = VRSFadeFX::MixAt(c.b, c.steps, c.colour);
    EXPECT_EQ(mix.newUnder, c.mix.newUnder);
    EXPECT_EQ(mix.newTransparency, c.mix.newTransparency);
    EXPECT_EQ(mix.tint, c.mix.tint);
}

INSTANTIATE_TEST_SUITE_P(Cases, FadeMix, testing::ValuesIn(fadeCases),
                         [](const testing::TestParamInfo<FadeCase>& info) { return info.param.name; });

namespace {

constexpr VRSRect FadeRect{0, 0, 40, 20};

// The two pictures differ in every channel at every pixel.
COLORREF OldColour(int32_t x, int32_t y) { return RGB(250 - 6 * x, 240 - 12 * y, 10); }
COLORREF NewColour(int32_t x, int32_t y) { return RGB(6 * x, 12 * y + 3, 230); }

// A picture over the rect at the depth of a display: 24 bits as a DIB, 32
// as the bitmaps of the screen, which is 32 bits deep; black without colours.
class Picture : public VRSBitmapObjectSurface {
public:
    Picture(int32_t depth, COLORREF (*colour)(int32_t, int32_t))
        : VRSBitmapObjectSurface(FadeRect, false, depth == 24, nullptr, nullptr) {
        if (!colour)
            return;
        HDC dc = GetCanvas()->GetColourDC();
        for (int32_t y = 0; y < FadeRect.GetHeight(); ++y)
            for (int32_t x = 0; x < FadeRect.GetWidth(); ++x)
                SetPixelV(dc, x, y, colour(x, y));
        ReleaseCanvas();
    }
    void RedrawRect(const VRSRect&) override {}

    // Every pixel, row by row from the top.
    std::vector<COLORREF> Pixels() {
        GdiFlush();
        std::vector<COLORREF> pixels;
        HDC dc = GetCanvas()->GetColourDC();
        for (int32_t y = 0; y < FadeRect.GetHeight(); ++y)
            for (int32_t x = 0; x < FadeRect.GetWidth(); ++x)
                pixels.push_back(GetPixel(dc, x, y));
        ReleaseCanvas();
        return pixels;
    }
};

// What the images' own drawing shows at a cross-fade's mix: the old
// picture opaquely, then the new one at the mix's transparency.
std::vector<COLORREF> DrawnByTheImages(int32_t depth, Picture& oldPicture, Picture& newPicture, const Mix& mix) {
    Picture shown(depth, nullptr);
    oldPicture.DrawTo(FadeRect, FadeRect, nullptr, shown.GetCanvas(), 0);
    if (mix.newTransparency >= 0)
        newPicture.DrawTo(FadeRect, FadeRect, nullptr, shown.GetCanvas(), mix.newTransparency);
    return shown.Pixels();
}

// How many pixels differ and where the first of them lies; empty when
// none does.
std::string Differences(const std::vector<COLORREF>& shown, const std::vector<COLORREF>& expected) {
    if (shown.size() != expected.size())
        return "pictures of different sizes";
    int differing = 0;
    std::string first;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i] != expected[i] && !differing++)
            first = std::to_string(i % FadeRect.GetWidth()) + ", " + std::to_string(i / FadeRect.GetWidth());
    return differing ? std::to_string(differing) + " pixels differ, the first at " + first : "";
}

// A cross-fade of 8 steps from the old picture to the new one, drawn onto a
// display of the depth.
struct CrossFade {
    explicit CrossFade(int32_t depth)
        : depth(depth), oldPicture(depth, OldColour), newPicture(depth, NewColour), display(depth, nullptr),
          fade({500, 8, VRSFadeFX::CrossFade}, &newPicture, &oldPicture, &display) {
        fade.Start(false);
    }
    std::vector<COLORREF> ShownAt(int32_t step) {
        fade.DrawStep(step);
        fade.Draw(FadeRect, FadeRect);
        return display.Pixels();
    }

    int32_t depth;
    Picture oldPicture, newPicture, display;
    Stepped<VRSFadeFX> fade;
};

class FadeOnDisplay : public testing::TestWithParam<int32_t> {};

} // namespace

// On displays of more than 256 colours the fade mixes in pictures of its
// own; at its first, middle and last steps and between them it shows what
// the images' own drawing shows.
TEST_P(FadeOnDisplay, ACrossFadeShowsWhatTheImagesDraw) {
    CrossFade cross(GetParam());
    ASSERT_EQ(cross.display.GetColorDepth(), GetParam());
    for (const int32_t step : {0, 2, 4, 6, 8}) {
        const std::vector<COLORREF> shown = cross.ShownAt(step);
        const std::vector<COLORREF> expected =
            DrawnByTheImages(cross.depth, cross.oldPicture, cross.newPicture, cross.fade.CurrentMix());
        EXPECT_EQ(Differences(shown, expected), "") << "step " << step;
    }
    EXPECT_EQ(Differences(cross.ShownAt(0), cross.oldPicture.Pixels()), "") << "the first step";
    EXPECT_EQ(Differences(cross.ShownAt(8), cross.newPicture.Pixels()), "") << "the last step";
}

// A quarter of the way, each channel holds a quarter of the new picture's
// and three quarters of the old one's (within the formulas' rounding).
TEST_P(FadeOnDisplay, AQuarterOfTheWayShowsAQuarterOfTheNewPicture) {
    CrossFade cross(GetParam());
    const std::vector<COLORREF> shown = cross.ShownAt(2);
    int wrong = 0;
    for (int32_t y = 0; y < FadeRect.GetHeight(); ++y)
        for (int32_t x = 0; x < FadeRect.GetWidth(); ++x) {
            const COLORREF pixel = shown[size_t(y * FadeRect.GetWidth() + x)];
            const COLORREF from = OldColour(x, y), to = NewColour(x, y);
            for (const int shift : {0, 8, 16}) {
                const int channel = int(pixel >> shift & 0xFF);
                const int quarter = (int(to >> shift & 0xFF) + 3 * int(from >> shift & 0xFF)) / 4;
                wrong += std::abs(channel - quarter) > 1;
            }
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, FadeOnDisplay, testing::Values(24, 32),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return std::to_string(info.param) + "Bits";
                         });
