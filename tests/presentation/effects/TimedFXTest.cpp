#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <windows.h>

#include "core/app/VRSUpdateController.h"
#include "core/publication/VRSPlayerPublication.h"
#include "presentation/effects/VRSTimedFX.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestPlayer.h"

namespace {

// An effect of a given number of steps that notes every step it draws. A
// step that goes back ends it, so that a loop that would never reach the
// last step ends too.
class CountingFX : public VRSTimedFX {
public:
    CountingFX(int32_t steps, uint32_t duration) : VRSTimedFX(nullptr, nullptr, nullptr), steps(steps) {
        SetDuration(duration);
    }
    void Draw(const VRSRect&, const VRSRect&) override {}

    std::vector<int32_t> drawn;
    int32_t prepared = 0;
    int32_t finished = 0;

protected:
    void Prepare() override { ++prepared; }
    int32_t StepCount() override { return steps; }
    void DrawStep(int32_t step) override {
        if (!drawn.empty() && step < drawn.back())
            SetDone();
        drawn.push_back(step);
    }
    void Finish() override { ++finished; }

private:
    int32_t steps;
};

constexpr uint32_t NotDue = VRSUpdateController::NotDue;

struct Update {
    uint32_t time;
    int32_t step;      // the step drawn
    uint32_t due;      // the next due time
    int32_t increment; // after the update
};

} // namespace

// 100 steps over 1000 ms go 2 at a time, each due at its own time; updates
// that come late grow the steps by 10 % + 1 and come again 5 ms later.
TEST(TimedFX, StepsFollowTheirDueTimesAndGrowWhenLate) {
    TestClock clock(0);
    CountingFX fx(100, 1000);
    fx.Start(false);
    EXPECT_EQ(fx.prepared, 1);
    EXPECT_EQ(fx.GetStepIncrement(), 2);
    const Update updates[] = {
        {0, 1, 10, 2},    {10, 3, 30, 2},   {30, 5, 50, 2},   {200, 7, 205, 3},
        {205, 10, 210, 4}, {210, 14, 215, 5}, {215, 19, 220, 6}, {220, 25, 250, 6},
    };
    for (const Update& update : updates) {
        clock.Set(update.time);
        uint32_t due = NotDue;
        fx.OnUpdate(due);
        EXPECT_EQ(fx.drawn.back(), update.step) << "at " << update.time;
        EXPECT_EQ(due, update.due) << "at " << update.time;
        EXPECT_EQ(fx.GetStepIncrement(), update.increment) << "at " << update.time;
    }
    uint32_t due = 0;
    while (due != NotDue && !fx.IsDone()) {
        clock.Set(due);
        due = NotDue;
        fx.OnUpdate(due);
    }
    EXPECT_TRUE(fx.IsDone());
    EXPECT_EQ(fx.drawn.back(), 100);
    EXPECT_EQ(fx.finished, 1);
    EXPECT_EQ(due, NotDue);
}

// Without steps (an empty rect) the first update draws step 0 and ends.
TEST(TimedFX, NoStepsEndAtTheFirstUpdate) {
    TestClock clock(0);
    for (bool modal : {false, true}) {
        CountingFX fx(0, 500);
        if (modal) {
            fx.RunModal({0, 0, 0, 0}, false, false);
        } else {
            fx.Start(false);
            uint32_t due = 0;
            fx.OnUpdate(due);
            EXPECT_EQ(due, NotDue);
        }
        EXPECT_TRUE(fx.IsDone()) << modal;
        EXPECT_EQ(fx.drawn, std::vector<int32_t>{0}) << modal;
        EXPECT_EQ(fx.finished, 1) << modal;
    }
}

// The modal loop draws the step the clock gives at each pass, and only when
// it changes; the rect it was given is the effect's.
TEST(TimedFX, ModalStepsFollowTheClock) {
    TestClock clock(5000);
    clock.SetReadStep(10);
    CountingFX fx(10, 100);
    fx.RunModal({3, 4, 30, 40}, true, false);
    EXPECT_EQ(fx.drawn, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(fx.IsDone());
    EXPECT_EQ(fx.GetRect(), VRSRect(3, 4, 30, 40));
}

TEST(TimedFX, ModalWithoutDurationDrawsTheLastStepAtOnce) {
    TestClock clock(0);
    clock.SetReadStep(1);
    CountingFX fx(40, 0);
    fx.RunModal({0, 0, 40, 20}, false, false);
    EXPECT_EQ(fx.drawn, std::vector<int32_t>{40});
}

// As many steps as pixels on a large page, over ten seconds: the product of
// the time and the steps leaves 32 bits after about five and a half
// seconds, and the step must not go back there.
TEST(TimedFX, ModalStepsOfALargeEffectNeverGoBack) {
    TestClock clock(0);
    clock.SetReadStep(37);
    CountingFX fx(1024 * 768, 10000);
    fx.RunModal({0, 0, 1024, 768}, true, false);
    ASSERT_FALSE(fx.drawn.empty());
    for (size_t i = 1; i < fx.drawn.size(); ++i)
        ASSERT_GT(fx.drawn[i], fx.drawn[i - 1]) << "update " << i;
    EXPECT_EQ(fx.drawn.back(), 1024 * 768);
    EXPECT_GT(fx.drawn.size(), 250u);
}

// A waiting Escape or close command ends the modal loop early, the effect
// still running, when the publication lets it quit; it stays queued for the
// main loop. Without the flag, or for another key, the effect runs through.
TEST(TimedFX, TheModalLoopLeavesForAQuitThatWaits) {
    const struct {
        const char* name;
        UINT message;
        WPARAM wParam;
        uint32_t flags;
        bool leaves;
    } cases[] = {
        {"escape", WM_KEYDOWN, VK_ESCAPE, VRSPublication::EscapeQuitsFlag, true},
        {"escape without its flag", WM_KEYDOWN, VK_ESCAPE, VRSPublication::CloseQuitsFlag, false},
        {"another key", WM_KEYDOWN, VK_SPACE, VRSPublication::EscapeQuitsFlag, false},
        {"the close box", WM_SYSCOMMAND, SC_CLOSE, VRSPublication::CloseQuitsFlag, true},
        {"the close box without its flag", WM_SYSCOMMAND, SC_CLOSE, VRSPublication::EscapeQuitsFlag, false},
        {"another command", WM_SYSCOMMAND, SC_MINIMIZE, VRSPublication::CloseQuitsFlag, false},
    };
    TestClock clock(0);
    clock.SetReadStep(10);
    TestPlayer player;
    auto* publication = new VRSPlayerPublication(MakeClassCode(0, 1), 1);
    player.SetPublication(publication);
    for (const auto& c : cases) {
        publication->GetProperties()->flags = c.flags;
        ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), c.message, c.wParam, 0)) << c.name;
        CountingFX fx(10, 100);
        fx.RunModal({0, 0, 10, 10}, true, false);
        EXPECT_EQ(fx.IsRunning(), c.leaves) << c.name;
        EXPECT_EQ(fx.IsDone(), !c.leaves) << c.name;
        MSG waiting;
        EXPECT_TRUE(PeekMessageA(&waiting, nullptr, c.message, c.message, PM_REMOVE)) << c.name;
    }
}
