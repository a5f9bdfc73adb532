#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/app/VRSUpdateController.h"
#include "core/app/VRSUpdateTarget.h"
#include "foundation/VRSException.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestPlayer.h"

namespace {

constexpr uint32_t NotDue = VRSUpdateController::NotDue;

// A target that logs its name when updated, then does what the test asks
// (by default nothing, so it sleeps after each update).
class LoggingTarget : public VRSUpdateTarget {
public:
    LoggingTarget(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}

    void OnUpdate(uint32_t& due) override {
        log.push_back(name);
        if (onUpdate)
            onUpdate(due);
    }

    std::function<void(uint32_t&)> onUpdate;

private:
    std::string name;
    std::vector<std::string>& log;
};

int liveReports = 0;

class CountedReport : public VRSException {
public:
    CountedReport() { ++liveReports; }
    ~CountedReport() override { --liveReports; }
};

// Room for one target, so that a new target can be made at the address of
// one that is gone.
class TargetSlot {
public:
    LoggingTarget& Make(const std::string& name, std::vector<std::string>& log) {
        return *new (storage) LoggingTarget(name, log);
    }
    void Destroy() { Get().~LoggingTarget(); }
    LoggingTarget& Get() { return *std::launder(reinterpret_cast<LoggingTarget*>(storage)); }

private:
    alignas(LoggingTarget) unsigned char storage[sizeof(LoggingTarget)];
};

class UpdateControllerTest : public testing::Test {
protected:
    std::unique_ptr<LoggingTarget> MakeTarget(const std::string& name) {
        return std::make_unique<LoggingTarget>(name, calls);
    }
    std::vector<std::string> RunOnce() {
        calls.clear();
        updates.Run();
        return calls;
    }

    TestClock clock{1000};
    TestPlayer player;
    VRSUpdateController& updates = *player.GetUpdateController();
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(UpdateControllerTest, NewTargetIsUpdatedAtTheNextRunThenSleepsUntilScheduled) {
    auto target = MakeTarget("a");
    EXPECT_TRUE(updates.IsDueBy(clock.Now()));
    EXPECT_EQ(RunOnce(), Calls{"a"});
    EXPECT_FALSE(updates.IsDueBy(clock.Now() + 400)) << "asleep after an update that asked for nothing";
    EXPECT_EQ(RunOnce(), Calls{});

    target->Schedule(30);
    clock.Advance(29);
    EXPECT_EQ(RunOnce(), Calls{});
    clock.Advance(1);
    EXPECT_EQ(RunOnce(), Calls{"a"});
}

TEST_F(UpdateControllerTest, EarliestDueTimeAfterARunIsTheSmallestWrittenBack) {
    auto later = MakeTarget("later");
    auto sooner = MakeTarget("sooner");
    later->onUpdate = [](uint32_t& due) { due = VRSUpdateTarget::DueIn(50); };
    sooner->onUpdate = [](uint32_t& due) { due = VRSUpdateTarget::DueIn(30); };
    EXPECT_EQ(RunOnce(), (Calls{"later", "sooner"}));
    EXPECT_FALSE(updates.IsDueBy(clock.Now() + 29));
    EXPECT_TRUE(updates.IsDueBy(clock.Now() + 30));
}

TEST_F(UpdateControllerTest, HigherPrioritiesRunFirstAndPriorityZeroNever) {
    auto low = MakeTarget("3");
    auto never = MakeTarget("0");
    auto high = MakeTarget("10");
    auto middle = MakeTarget("7");
    updates.Add(*low, VRSUpdateController::DueNow, 3);
    updates.Add(*never, VRSUpdateController::DueNow, 0);
    updates.Add(*middle, VRSUpdateController::DueNow, 7);
    EXPECT_EQ(RunOnce(), (Calls{"10", "7", "3"}));
    updates.Add(*never, VRSUpdateController::DueNow, 0);
    EXPECT_EQ(RunOnce(), Calls{});
}

// A target made during an update is appended: it runs in the same run unless
// its priority has been passed already.
TEST_F(UpdateControllerTest, TargetMadeDuringAnUpdateRunsWhenItsPriorityComes) {
    struct Case {
        int16_t makerPriority;
        Calls firstRun;
    } cases[] = {{10, {"maker", "made"}}, {5, {"maker"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.makerPriority);
        auto maker = MakeTarget("maker");
        std::unique_ptr<LoggingTarget> made;
        maker->onUpdate = [&](uint32_t&) { made = MakeTarget("made"); };
        updates.Add(*maker, VRSUpdateController::DueNow, c.makerPriority);
        EXPECT_EQ(RunOnce(), c.firstRun);
        maker->onUpdate = nullptr;
        EXPECT_EQ(RunOnce().size(), 2 - c.firstRun.size()) << "the one left over runs next time";
    }
}

TEST_F(UpdateControllerTest, TargetDestroyedDuringAnUpdateIsNotCalledAndTheWalkGoesOn) {
    auto earlier = MakeTarget("earlier");
    auto killer = MakeTarget("killer");
    auto victim = MakeTarget("victim");
    auto last = MakeTarget("last");
    killer->onUpdate = [&](uint32_t&) {
        victim.reset();
        earlier.reset();
        killer.reset();
    };
    EXPECT_EQ(RunOnce(), (Calls{"earlier", "killer", "last"}));
    last->Schedule(0);
    EXPECT_EQ(RunOnce(), Calls{"last"});
}

TEST_F(UpdateControllerTest, TargetThatThrowsIsRemovedAndTheRunGoesOn) {
    const std::function<void()> throws[] = {
        [] { throw new CountedReport(); },
        [] { throw std::runtime_error("update"); },
        [] { throw 7; },
    };
    for (const auto& thrower : throws) {
        liveReports = 0;
        auto failing = MakeTarget("failing");
        auto next = MakeTarget("next");
        failing->onUpdate = [&](uint32_t&) {
            failing->Schedule(0);
            thrower();
        };
        EXPECT_EQ(RunOnce(), (Calls{"failing", "next"}));
        EXPECT_EQ(liveReports, 0) << "what was thrown by pointer is deleted";
        next->Schedule(0);
        EXPECT_EQ(RunOnce(), Calls{"next"}) << "the failing target had asked for this run";
        failing.reset();
        next->Schedule(0);
        EXPECT_EQ(RunOnce(), Calls{"next"}) << "its destructor found nothing to remove";
    }
}

TEST_F(UpdateControllerTest, TargetDestroyedBeforeTheFirstRunIsNotCalled) {
    TargetSlot slot;
    slot.Make("gone", calls);
    auto other = MakeTarget("other");
    slot.Destroy();
    EXPECT_EQ(RunOnce(), Calls{"other"});
}

// A removal is bound to the registration it ends: a new target made at the
// address of a removed one, before the removed registration is dropped, is
// registered and updated like any other.
class AddressReuseTest : public UpdateControllerTest {
protected:
    void ReplaceOld() {
        slot.Destroy();
        slot.Make("new", calls).onUpdate = [](uint32_t& due) { due = VRSUpdateController::DueNow; };
    }
    void TearDown() override { slot.Destroy(); }

    TargetSlot slot;
};

TEST_F(AddressReuseTest, DuringARun) {
    slot.Make("old", calls);
    auto replacer = MakeTarget("replacer");
    replacer->onUpdate = [&](uint32_t&) { ReplaceOld(); };
    EXPECT_EQ(RunOnce(), (Calls{"old", "replacer", "new"}));
    EXPECT_EQ(RunOnce(), Calls{"new"});
}

TEST_F(AddressReuseTest, BeforeTheFirstRun) {
    slot.Make("old", calls);
    ReplaceOld();
    EXPECT_EQ(RunOnce(), Calls{"new"});
    EXPECT_EQ(RunOnce(), Calls{"new"});
}

// A run nested in an update (through a message loop the update opened) leaves
// the registrations removed meanwhile to the outer run, whose walk goes on
// over the entries as they stood.
TEST_F(UpdateControllerTest, RemovalsInANestedRunWaitForTheOuterRunToEnd) {
    updates.Run();
    auto first = MakeTarget("first");
    auto outer = MakeTarget("outer");
    auto last = MakeTarget("last");
    auto inner = MakeTarget("inner");
    inner->onUpdate = [&](uint32_t&) { first.reset(); };
    outer->onUpdate = [&](uint32_t&) {
        last->Schedule(10);
        updates.Run();
        clock.Advance(10);
    };
    EXPECT_EQ(RunOnce(), (Calls{"first", "outer", "inner", "last"}));
}

// Due times hold across the clock's wrap and across the sign of the
// difference; a time that would read as "not due" or "at once" is taken 1 ms
// later.
TEST_F(UpdateControllerTest, DueTimesHoldAcrossTheClocksWrap) {
    struct Case {
        uint32_t start, delay, notYet, due;
    } cases[] = {
        {0xFFFFFFF0, 0x20, 0x0F, 0x10},
        {0x7FFFFFF0, 0x20, 0x8000000F, 0x80000010},
        {0xFFFFFFF0, 0x0F, 0x00000000, 0x01},
        {0xFFFFFFF0, 0x10, 0x00000000, 0x01},
    };
    auto target = MakeTarget("a");
    updates.Run();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.start << " + " << c.delay);
        clock.Set(c.start);
        target->Schedule(c.delay);
        EXPECT_FALSE(updates.IsDueBy(c.notYet));
        clock.Set(c.notYet);
        EXPECT_EQ(RunOnce(), Calls{});
        EXPECT_TRUE(updates.IsDueBy(c.due));
        clock.Set(c.due);
        EXPECT_EQ(RunOnce(), Calls{"a"});
    }
}

TEST_F(UpdateControllerTest, NewTargetIsDueAtOnceWhateverTheClockReads) {
    for (uint32_t now : {0x80000000u, 0xFFFFFFFFu}) {
        clock.Set(now);
        auto target = MakeTarget("a");
        EXPECT_TRUE(updates.IsDueBy(now)) << std::hex << now;
        EXPECT_EQ(RunOnce(), Calls{"a"}) << std::hex << now;
    }
}

// "Not due" is not a time: with the clock anywhere, the loop's look ahead
// sees nothing due and a run calls nothing.
TEST_F(UpdateControllerTest, NotDueNeverRuns) {
    auto target = MakeTarget("a");
    updates.Run();
    updates.Add(*target, NotDue, VRSUpdateController::HighestPriority);
    for (uint32_t now : {0u, 1000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFE70u, 0xFFFFFFFFu}) {
        clock.Set(now);
        EXPECT_FALSE(updates.IsDueBy(now + 400)) << std::hex << now;
        EXPECT_EQ(RunOnce(), Calls{}) << std::hex << now;
    }
}

} // namespace
