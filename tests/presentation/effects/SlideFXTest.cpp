/*
 * Starts VRSSlideFX in a probe and checks where the new and the old picture stand at chosen steps.
 * A table feeds one parameterised test, which draws at most one step and compares both offsets.
 * Two further tests look at the strip a step redraws and at a rect without area.
 */
#include <gtest/gtest.h>

#include "presentation/effects/VRSSlideFX.h"
#include "tests/support/EffectProbe.h"
#include "tests/support/TestClock.h"

namespace {

using Fields = VRSSlideFX::SlideFXProperties::Fields;

struct SlideCase {
    const char* name;
    Fields fields; // dx, dy, duration
    bool reverse;
    int32_t step; // -1: as Start leaves it
    POINT newOffset;
    POINT oldOffset;
};

// The offsets differ by the direction times the rect's size. With dx 1 at step 40 of 100, the new
// picture is at 100 - 40 = 60 and the old one at -40; both axes move by the same fraction, so step
// 50 is 25 pixels of the height.
const SlideCase slideCases[] = {
    {"FromTheLeftStartsAWholeWidthAway", {1, 0, 500}, false, -1, {100, 0}, {0, 0}},
    {"FromTheLeftPushesTheOldOneRight", {1, 0, 500}, false, 40, {60, 0}, {-40, 0}},
    {"FromTheLeftEndsInPlace", {1, 0, 500}, false, 100, {0, 0}, {-100, 0}},
    {"FromTheRight", {-1, 0, 500}, false, 40, {-60, 0}, {40, 0}},
    {"FromTheBottomRightCorner", {-1, -1, 500}, false, 50, {-50, -25}, {50, 25}},
    {"BackwardStartsInPlace", {0, 1, 500}, true, -1, {0, 0}, {0, -50}},
    {"NoDirectionMovesNothing", {0, 0, 500}, false, 30, {0, 0}, {0, 0}},
};

class SlideSteps : public testing::TestWithParam<SlideCase> {};

} // namespace

TEST_P(SlideSteps, OffsetBothPictures) {
    const SlideCase& c = GetParam();
    EffectProbe<VRSSlideFX> probe({0, 0, 100, 50}, c.fields);
    probe.fx.Start(c.reverse);
    EXPECT_EQ(probe.fx.GetStepCount(), 100);
    if (c.step >= 0)
        probe.fx.DrawStep(c.step);
    EXPECT_EQ(probe.fx.GetNewOffset().x, c.newOffset.x);
    EXPECT_EQ(probe.fx.GetNewOffset().y, c.newOffset.y);
    EXPECT_EQ(probe.fx.GetOldOffset().x, c.oldOffset.x);
    EXPECT_EQ(probe.fx.GetOldOffset().y, c.oldOffset.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlideSteps, testing::ValuesIn(slideCases),
                         [](const testing::TestParamInfo<SlideCase>& info) { return info.param.name; });

// Each step scrolls the view by the change of offset and redraws the strip
// that uncovers.
TEST(SlideFX, AStepInvalidatesTheStripItUncovers) {
    EffectProbe<VRSSlideFX> probe({0, 0, 100, 50}, Fields{1, 0, 500});
    EXPECT_FALSE(probe.fx.SupportsModal(true));
    probe.fx.Start(false);
    probe.view.Flush();
    probe.fx.DrawStep(10);
    ASSERT_FALSE(probe.view.GetDirtyRects().empty());
    // At step 10 the new picture has moved from 100 to 90, which uncovers columns 0 to 9.
    EXPECT_EQ(probe.view.GetDirtyRects().front(), VRSRect(0, 0, 10, 50));
}

// An empty object with a show transition: no steps, and no division by them.
TEST(SlideFX, AnEmptyRectEndsAtTheFirstUpdate) {
    TestClock clock(0);
    EffectProbe<VRSSlideFX> probe({5, 5, 5, 5}, Fields{1, 1, 500});
    probe.fx.Start(false);
    EXPECT_EQ(probe.fx.GetStepCount(), 0);
    uint32_t due = 0;
    // The clock stands still at 0, so the missing steps end the effect, not elapsed time.
    probe.fx.OnUpdate(due);
    EXPECT_TRUE(probe.fx.IsDone());
}
