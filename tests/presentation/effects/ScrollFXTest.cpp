/*
 * Checks which part of a rect the incoming or leaving picture covers at a given step, and how far
 * its content is shifted. The table cases start an effect, draw one step and then read the visible
 * part and content offset which that step left behind. The other tests cover modal support and a
 * rect without area.
 */
#include <gtest/gtest.h>

#include "presentation/effects/VRSScrollFX.h"
#include "tests/support/EffectProbe.h"
#include "tests/support/TestClock.h"

namespace {

using Fields = VRSScrollFX::ScrollFXProperties::Fields;

struct ScrollCase {
    const char* name;
    Fields fields; // dx, dy, duration, wipe
    bool reverse;
    int32_t step;
    VRSRect visible;
    POINT content;
};

const VRSRect Area(10, 20, 110, 70);

// Area is 100 x 50, and its longer side gives the 100 steps. At step 25 from the right, the left
// edge is 110 - 25 = 85; a scroll's offset leads back from there to the picture's own edge, 85 -
// 75 = 10, while a wipe's stays 0. Backward at step 40, 40% of the height is gone, so the top is
// 20 + 20 = 40.
const ScrollCase scrollCases[] = {
    {"AWipeFromTheRightStartsOutside", {1, 0, 500, 1}, false, 0, {0, 0, 0, 0}, {0, 0}},
    {"AWipeFromTheRightGrows", {1, 0, 500, 1}, false, 25, {85, 20, 110, 70}, {0, 0}},
    {"AWipeEndsOnTheRect", {1, 0, 500, 1}, false, 100, Area, {0, 0}},
    {"AScrollMovesThePictureIn", {1, 0, 500, 0}, false, 25, {85, 20, 110, 70}, {-75, 0}},
    {"FromTheTopLeftCorner", {-1, -1, 500, 1}, false, 50, {10, 20, 60, 45}, {0, 0}},
    {"BackwardLeavesTheWayItCame", {0, 1, 500, 0}, true, 40, {10, 40, 110, 70}, {0, -20}},
    {"NoDirectionShowsAtOnce", {0, 0, 500, 1}, false, 0, Area, {0, 0}},
};

class ScrollSteps : public testing::TestWithParam<ScrollCase> {};

} // namespace

TEST_P(ScrollSteps, ShowTheVisiblePartOfTheStep) {
    const ScrollCase& c = GetParam();
    EffectProbe<VRSScrollFX> probe(Area, c.fields);
    probe.fx.Start(c.reverse);
    EXPECT_EQ(probe.fx.GetStepCount(), 100);
    probe.fx.DrawStep(c.step);
    EXPECT_EQ(probe.fx.GetVisiblePart(), c.visible);
    EXPECT_EQ(probe.fx.GetContentOffset().x, c.content.x);
    EXPECT_EQ(probe.fx.GetContentOffset().y, c.content.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollSteps, testing::ValuesIn(scrollCases),
                         [](const testing::TestParamInfo<ScrollCase>& info) { return info.param.name; });

TEST(ScrollFX, OnlyPagesRunItModally) {
    EffectProbe<VRSScrollFX> probe(Area, Fields{});
    EXPECT_TRUE(probe.fx.SupportsModal(true));
    EXPECT_FALSE(probe.fx.SupportsModal(false));
    probe.fx.Start(false);
    // Integer division makes this 3 + 1 = 4.
    EXPECT_EQ(probe.fx.GetStepIncrement(), 100 / 30 + 1);
}

// An empty object with a show transition: no steps, and no division by them.
TEST(ScrollFX, AnEmptyRectEndsAtTheFirstUpdate) {
    TestClock clock(0);
    for (bool wipe : {false, true}) {
        EffectProbe<VRSScrollFX> probe({5, 5, 5, 5}, Fields{1, 1, 500, uint16_t(wipe)});
        probe.fx.Start(false);
        EXPECT_EQ(probe.fx.GetStepCount(), 0);
        uint32_t due = 0;
        // A single update has to finish the effect, as there are no steps to wait for; the value
        // of due is not checked.
        probe.fx.OnUpdate(due);
        EXPECT_TRUE(probe.fx.IsDone()) << wipe;
    }
}
