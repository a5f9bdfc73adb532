#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "core/app/VRSEventQ.h"
#include "core/app/VRSTimer.h"
#include "core/app/VRSTimerTickReceiver.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestPlayer.h"

namespace {

int liveActions = 0;
int liveConditions = 0;

// An action that counts its copies and carries a tag to tell entries apart.
class CountedAction : public VRSObjectAction {
public:
    CountedAction(int32_t tag, const VRSObjectCode& receiver, const VRSObjectCode& view, const VRSObjectCode& page)
        : tag(tag) {
        SetReceiverCode(receiver);
        SetViewCode(view);
        SetPageCode(page);
        ++liveActions;
    }
    explicit CountedAction(int32_t tag) : CountedAction(tag, VRSObjectCode(1, 2, tag), VRSObjectCode(0, 3, 1),
                                                        VRSObjectCode(0, 4, 1)) {}
    CountedAction(const CountedAction& other) : VRSObjectAction(other), tag(other.tag) { ++liveActions; }
    ~CountedAction() override { --liveActions; }
    CountedAction* Clone() const override { return new CountedAction(*this); }
    int32_t tag;
};

class CountedCondition : public VRSEventCondition {
public:
    CountedCondition() : VRSEventCondition(ClassCode, 0) { ++liveConditions; }
    ~CountedCondition() override { --liveConditions; }
    VRSEventCondition* Clone() const override { return new CountedCondition(); }
    bool Evaluate() override { return true; }
};

class EventQueueTest : public testing::Test {
protected:
    void SetUp() override {
        liveActions = 0;
        liveConditions = 0;
    }

    // The tags and due times popped by `now`, in order.
    std::vector<std::pair<int32_t, uint32_t>> PopAll(uint32_t now) {
        std::vector<std::pair<int32_t, uint32_t>> popped;
        KTAutoPtr<VRSObjectAction> action;
        KTAutoPtr<VRSEventCondition> condition;
        uint32_t due = 0;
        while (queue.PopDue(now, action, condition, due))
            popped.emplace_back(static_cast<CountedAction*>(action.Get())->tag, due);
        return popped;
    }

    VRSEventQ queue;
};

using Popped = std::vector<std::pair<int32_t, uint32_t>>;

TEST_F(EventQueueTest, EntriesComeOutByDueTimeAndInPostingOrderAmongEqualTimes) {
    queue.Post(110, new CountedAction(1), nullptr);
    queue.Post(55, new CountedAction(2), nullptr);
    queue.Post(110, new CountedAction(3), nullptr);
    EXPECT_EQ(PopAll(110), (Popped{{2, 55}, {1, 110}, {3, 110}}));
}

TEST_F(EventQueueTest, PopDueTakesOnlyAnEntryThatIsDue) {
    queue.Post(110, new CountedAction(1), new CountedCondition());
    KTAutoPtr<VRSObjectAction> action;
    KTAutoPtr<VRSEventCondition> condition;
    uint32_t due = 0;
    EXPECT_FALSE(queue.PopDue(109, action, condition, due));
    EXPECT_EQ(queue.GetCount(), 1);
    ASSERT_TRUE(queue.PopDue(110, action, condition, due));
    EXPECT_EQ(due, 110u);
    EXPECT_NE(condition.Get(), nullptr);
    EXPECT_EQ(queue.GetCount(), 0);
}

// Due times on both sides of the wrap of the millisecond clock: the one just
// before the wrap is the earlier one, and it does not block the others.
TEST_F(EventQueueTest, OrderAndDueTestsHoldAcrossTheWrapOfTheClock) {
    queue.Post(0x00000010, new CountedAction(1), nullptr);
    queue.Post(0xFFFFFFE0, new CountedAction(2), nullptr);
    queue.Post(0xFFFFFFF0, new CountedAction(3), nullptr);
    EXPECT_EQ(PopAll(0xFFFFFFE8), (Popped{{2, 0xFFFFFFE0}}));
    EXPECT_EQ(PopAll(0x00000020), (Popped{{3, 0xFFFFFFF0}, {1, 0x10}}));
}

TEST_F(EventQueueTest, LeavingAPageDropsItsActionsButKeepsThoseForTheScoreManager) {
    const VRSObjectCode view(0, 3, 1);
    const VRSObjectCode page(0, 4, 1);
    queue.Post(10, new CountedAction(1, VRSObjectCode(1, 2, 1), view, page), new CountedCondition());
    queue.Post(20, new CountedAction(2, VRSObjectCode(0, 0, 4), view, page), nullptr);
    queue.Post(30, new CountedAction(3, VRSObjectCode(1, 2, 3), view, VRSObjectCode(0, 4, 2)), nullptr);
    queue.Post(40, new CountedAction(4, VRSObjectCode(1, 2, 4), VRSObjectCode(0, 3, 2), page), nullptr);
    queue.Post(50, new CountedAction(5, VRSObjectCode(1, 2, 5), view, page), nullptr);

    EXPECT_TRUE(queue.RemoveFor(view, page));
    EXPECT_EQ(liveActions, 3);
    EXPECT_EQ(liveConditions, 0);
    EXPECT_EQ(PopAll(100), (Popped{{2, 20}, {3, 30}, {4, 40}}));
}

TEST_F(EventQueueTest, TheQueueDeletesWhatItStillHolds) {
    {
        VRSEventQ doomed;
        doomed.Post(10, new CountedAction(1), new CountedCondition());
        doomed.Post(20, new CountedAction(2), nullptr);
        EXPECT_EQ(liveActions, 2);
    }
    EXPECT_EQ(liveActions, 0);
    EXPECT_EQ(liveConditions, 0);
}

class TickCounter : public VRSTimerTickReceiver {
public:
    bool OnTimerTick(uint32_t now) override {
        times.push_back(now);
        return true;
    }
    std::vector<uint32_t> times;
};

// A message loop of its own, as a dialog runs one, for about `milliseconds`.
void PumpMessages(DWORD milliseconds) {
    const DWORD end = GetTickCount() + milliseconds;
    while (static_cast<int32_t>(GetTickCount() - end) < 0) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    }
}

// Pumps until `ticks` ticks came, however loaded the machine is: for up to
// 10 s, a hundred times the timer's period.
void PumpUntilTicks(const TickCounter& counter, size_t ticks) {
    for (int i = 0; i < 200 && counter.times.size() < ticks; ++i)
        PumpMessages(50);
}

TEST(TimerWindowTest, TicksEvery100msWithTheClockInsideAnyMessageLoop) {
    TestPlayer player;
    TestClock clock(123456);
    TickCounter counter;
    {
        VRSTimer timer(&counter, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(timer.GetWindow(), nullptr);
        EXPECT_TRUE(timer.IsRunning());
        EXPECT_EQ(timer.GetCreationTime(), 123456u);
        PumpUntilTicks(counter, 2);
    }
    EXPECT_GE(counter.times.size(), 2u);
    for (uint32_t time : counter.times)
        EXPECT_EQ(time, 123456u);
    const size_t ticks = counter.times.size();
    PumpMessages(250);
    EXPECT_EQ(counter.times.size(), ticks) << "ticks after the timer window was destroyed";
}

// The class exists once the player's own timer window registered it.
TEST(TimerWindowTest, ASecondTimerReportsTheClassRegistrationAndStillTicks) {
    TestPlayer player;
    TickCounter counter;
    VRSTimer timer(&counter, GetModuleHandleA(nullptr), nullptr);
    ASSERT_FALSE(player.errors.empty());
    EXPECT_EQ(player.errors.back(), 1);
    EXPECT_TRUE(timer.IsRunning());
    PumpUntilTicks(counter, 1);
    EXPECT_GE(counter.times.size(), 1u);
}

} // namespace
