#include <gtest/gtest.h>

#include "presentation/effects/VRSFadeFX.h"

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
