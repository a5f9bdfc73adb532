#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "core/app/VRSPlayerApp.h"
#include "core/app/VRSUpdateTarget.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestPlayer.h"

namespace {

// A clock that moves on 1 ms each time it is read, as the real one does
// while the loop spins.
class SteppingClock : public TestClock {
public:
    using TestClock::TestClock;
    uint32_t Now() override {
        Advance(1);
        return TestClock::Now();
    }
};

// The application with the parts of its main loop that a test can drive,
// and a log for its views.
class LoopApp : public VRSPlayerApp {
public:
    LoopApp() : VRSPlayerApp(GetModuleHandleA(nullptr)) {
        AddView(new TestView(1, log));
        AddView(new TestView(2, log));
    }
    using VRSPlayerApp::DoIdleWork;
    using VRSPlayerApp::RunDueUpdates;

    TestLog log;
};

class LoggingTarget : public VRSUpdateTarget {
public:
    explicit LoggingTarget(TestLog& log) : log(log) {}
    void OnUpdate(uint32_t& due) override {
        log.push_back("target");
        if (onUpdate)
            onUpdate(due);
    }
    std::function<void(uint32_t&)> onUpdate;

private:
    TestLog& log;
};

void PostMessageToThisThread() { PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0); }

void DrainMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

class MainLoopTest : public testing::Test {
protected:
    ~MainLoopTest() override { DrainMessages(); }

    // What one run of the due updates did.
    TestLog RunAndLog() {
        app.log.clear();
        app.RunDueUpdates();
        return app.log;
    }
    // The target's update, after which it sleeps and nothing else is due.
    void LetTargetSleep() {
        target.Schedule(0);
        RunAndLog();
    }

    SteppingClock clock{1000};
    LoopApp app;
    LoggingTarget target{app.log};
};

const TestLog updatedOnce = {"target", "update 0.3.1", "update 0.3.2"};

// The loop runs the controller only for a target due within 400 ms, and not
// at all while a message waits.
TEST_F(MainLoopTest, RunsOnlyForATargetDueSoonAndNoMessageWaiting) {
    struct Case {
        const char* name;
        std::optional<uint32_t> delay;  // none: asleep
        bool messageWaits;
        bool updates;
    } cases[] = {
        {"due at once", 0, false, true},
        {"due in 400 ms", 400, false, true},
        {"due in 401 ms", 401, false, false},
        {"asleep", std::nullopt, false, false},
        {"due, with a message waiting", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LetTargetSleep();
        DrainMessages();
        if (c.delay)
            target.Schedule(*c.delay + 1);  // the loop reads the clock 1 ms later
        if (c.messageWaits)
            PostMessageToThisThread();
        const TestLog done = RunAndLog();
        if (c.updates) {
            EXPECT_EQ(std::count(done.begin(), done.end(), "target"), 1);
            EXPECT_TRUE(std::equal(updatedOnce.rbegin(), updatedOnce.rend(), done.rbegin()))
                << "the views are updated after the run";
        } else {
            EXPECT_EQ(done, TestLog{});
        }
    }
}

// A target due on every pass keeps the loop spinning until a message waits.
TEST_F(MainLoopTest, SpinsWhileATargetStaysDueUntilAMessageArrives) {
    LetTargetSleep();
    int updates = 0;
    target.onUpdate = [&](uint32_t& due) {
        due = VRSUpdateController::DueNow;
        if (++updates == 3)
            PostMessageToThisThread();
    };
    target.Schedule(0);
    TestLog expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), updatedOnce.begin(), updatedOnce.end());
    EXPECT_EQ(RunAndLog(), expected);
}

TEST_F(MainLoopTest, IdleWorkLetsEveryViewIdleInListOrder) {
    app.DoIdleWork();
    EXPECT_EQ(app.log, (TestLog{"idle 0.3.1", "idle 0.3.2"}));
}

// A pass that may not wait does the idle work only when no message waits,
// takes a waiting message, ends on WM_QUIT, and ticks the player with the
// clock's time after it.
TEST_F(MainLoopTest, PassThatMayNotWaitTakesWhatWaitsAndTicks) {
    struct Case {
        const char* name;
        std::optional<UINT> waiting;  // none: no message
        bool goesOn;
        bool idles;
    } cases[] = {
        {"nothing waits", std::nullopt, true, true},
        {"a message waits", WM_USER, true, false},
        {"WM_QUIT waits", WM_QUIT, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrainMessages();
        if (c.waiting)
            PostThreadMessageA(GetCurrentThreadId(), *c.waiting, 0, 0);
        app.log.clear();
        EXPECT_EQ(app.RunPass(false), c.goesOn);
        EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "idle 0.3.1"), c.idles ? 1 : 0);
        MSG left;
        EXPECT_FALSE(PeekMessageA(&left, nullptr, 0, 0, PM_NOREMOVE)) << "the waiting message was taken";
        if (c.goesOn) {
            EXPECT_EQ(app.GetLastTickTime(), clock.TestClock::Now()) << "the time read last";
        }
    }
}

} // namespace
