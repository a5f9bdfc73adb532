#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "core/app/VRSIdleTimer.h"
#include "core/app/VRSPlayerApp.h"
#include "core/publication/VRSPublication.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/core/app/RecordingViewFactory.h"
#include "tests/support/PublicationReading.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestPlayer.h"

namespace {

constexpr uint32_t Second = 1000;
// The flags the fixture's publications have without the idle switches.
constexpr uint32_t PlainFlags = 0x30;
constexpr uint32_t IdleFlags = PlainFlags | VRSPublication::IdleTimer;
const std::string idlePageShown = "set 0.4.2 0.3.1";

TEST(IdlePeriod, IsTheSecondsInMillisecondsUpToTheLongestTheClockMeasures) {
    struct Case {
        const char* name;
        uint32_t seconds;
        int32_t period;
    } cases[] = {
        {"none", 0, 0},
        {"the default", 600, 600000},
        {"the longest that fits", 2147483, 2147483000},
        {"just above it", 2147484, VRSIdleTimer::MaxPeriod},
        {"negative in 32 bits", 3000000, VRSIdleTimer::MaxPeriod},
        {"the largest the file holds", 0xFFFFFFFF, VRSIdleTimer::MaxPeriod},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VRSIdleTimer::PeriodOf(c.seconds), c.period);
    }
}

// A publication of one chapter with two pages, page 2 its idle page.
std::vector<uint8_t> TwoPagesIdlingToThe2nd(uint32_t flags, uint32_t idleSeconds) {
    PublicationRoot root;
    root.fields.flags = flags;
    root.fields.idleSeconds = idleSeconds;
    root.fields.idlePage = StoredCode{0, 4, 2};
    PublicationWriter writer;
    FolderWriter& chapter = WriteChapter(WritePublication(writer, root), 1, ChapterFields{});
    WritePage(chapter, 1, PageFields{});
    WritePage(chapter, 2, PageFields{});
    return writer.Build();
}

// The real application's run on the test clock, driven pass by pass with
// the clock a second on each time.
class IdleRun {
public:
    IdleRun(uint32_t flags, uint32_t idleSeconds, uint32_t startTime = 1000)
        : clock(startTime), file(TwoPagesIdlingToThe2nd(flags, idleSeconds)) {
        RegisterPlayerClasses();
        app.SetViewFactory(factory);
        begun = app.BeginRun(file.Path().c_str(), nullptr);
    }
    ~IdleRun() { app.ShutDown(); }

    // Passes of the loop, a second apart, for `seconds`; a key in the main
    // view every `keyEvery` seconds (0: none). False once the loop ended.
    bool RunFor(uint32_t seconds, uint32_t keyEvery = 0) {
        for (uint32_t second = 1; second <= seconds; ++second) {
            clock.Advance(Second);
            if (keyEvery && second % keyEvery == 0)
                MainView().hadInput = true;
            if (!app.RunPass(false))
                return false;
        }
        return true;
    }
    // One pass with the clock at `time`.
    bool PassAt(uint32_t time) {
        clock.Set(time);
        return app.RunPass(false);
    }
    int32_t IdlePageShows() const {
        return static_cast<int32_t>(std::count(factory.log.begin(), factory.log.end(), idlePageShown));
    }
    TestView& MainView() { return static_cast<TestView&>(*app.FirstView()); }

    TestClock clock;
    TempFile file;
    RecordingViewFactory factory;
    VRSPlayerApp app{GetModuleHandleA(nullptr)};
    bool begun = false;
};

// The idle page comes once the idle time has passed without input, and
// again every idle time while nobody touches the publication.
TEST(IdleTimer, ShowsTheIdlePageAfterEachIdleTimeWithoutInput) {
    struct Case {
        const char* name;
        uint32_t flags;
        uint32_t idleSeconds;
        uint32_t startTime;
        uint32_t seconds;
        uint32_t keyEvery;
        int32_t shows;
    } cases[] = {
        {"a second short of the idle time", IdleFlags, 600, 1000, 599, 0, 0},
        {"the idle time", IdleFlags, 600, 1000, 600, 0, 1},
        {"a second short of twice the idle time", IdleFlags, 600, 1000, 1199, 0, 1},
        {"twice the idle time", IdleFlags, 600, 1000, 1200, 0, 2},
        {"the clock wrapping in the wait", IdleFlags, 600, 0xFFFFFFFF - 300 * Second, 600, 0, 1},
        {"a key every 30 s", IdleFlags, 600, 1000, 1800, 30, 0},
        {"no switch", PlainFlags, 600, 1000, 1800, 0, 0},
        {"above the longest period", IdleFlags, 2147484, 1000, 10, 0, 0},
        {"negative in 32 bits", IdleFlags, 3000000, 1000, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IdleRun run(c.flags, c.idleSeconds, c.startTime);
        ASSERT_TRUE(run.begun);
        EXPECT_TRUE(run.RunFor(c.seconds, c.keyEvery));
        EXPECT_EQ(run.IdlePageShows(), c.shows);
    }
}

// The wait starts afresh at the last check that saw input.
TEST(IdleTimer, WaitsTheWholeIdleTimeAfterTheLastInput) {
    IdleRun run(IdleFlags, 600);
    ASSERT_TRUE(run.begun);
    run.RunFor(300, 30);
    run.RunFor(599);
    EXPECT_EQ(run.IdlePageShows(), 0);
    run.RunFor(1);
    EXPECT_EQ(run.IdlePageShows(), 1);
}

// A period above what the clock's signed difference measures waits the
// longest it can measure instead of firing at once.
TEST(IdleTimer, ALongerPeriodWaitsTheLongestTheClockMeasures) {
    const uint32_t start = 1000;
    IdleRun run(IdleFlags, 0xFFFFFFFF, start);
    ASSERT_TRUE(run.begun);
    run.PassAt(start + VRSIdleTimer::MaxPeriod - Second);
    EXPECT_EQ(run.IdlePageShows(), 0);
    run.PassAt(start + VRSIdleTimer::MaxPeriod);
    EXPECT_EQ(run.IdlePageShows(), 1);
}

// With the quit switch the idle time ends the run instead.
TEST(IdleTimer, QuitsAfterTheIdleTimeWhenThePublicationSaysSo) {
    IdleRun run(IdleFlags | VRSPublication::IdleQuits, 600);
    ASSERT_TRUE(run.begun);
    EXPECT_TRUE(run.RunFor(599));
    EXPECT_FALSE(run.RunFor(1)) << "the loop ends";
    EXPECT_EQ(run.IdlePageShows(), 0);
}

} // namespace
