/*
 * Runs VRSCDPlayer against an MCI double that logs each command, and compares the log, the
 * computed duration and the started and ended notices. A simulated end of play takes two calls:
 * mci.EndPlay reports it and PumpMessages lets the player's window handle the report, after which
 * the player repeats or stops. Device numbers rise with each open, so the tests use them to tell a
 * replaced play from the present one. The last test goes to the system's own MCI instead.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include "core/behaviour/VRSActionCodes.h"
#include "presentation/sound/VRSCDPlayer.h"
#include "tests/support/TestChannelNotices.h"
#include "tests/support/TestMci.h"
#include "tests/support/TestPlayer.h"

namespace {

using Log = std::vector<std::string>;
constexpr uint32_t End = VRSCDPlayer::ToTheEnd;
const std::vector<int32_t> Started{VRSActionCode::CDAudioStarted};
const std::vector<int32_t> StartedAndEnded{VRSActionCode::CDAudioStarted, VRSActionCode::CDAudioEnded};

// Packs a track and a time into it in MCI's TMSF format. The same value serves as an argument to
// Play and, as a decimal number, in the expected command.
DWORD Track(int track, int minutes = 0, int seconds = 0, int frames = 0) {
    return TestMci::Tmsf(track, minutes, seconds, frames);
}

std::string Text(DWORD value) { return std::to_string(value); }

// A disc of four tracks, starting at 0:02, 3:00, 6:30 and 9:00; it ends at 12:00.
struct CDPlayerTest : testing::Test {
    CDPlayerTest() {
        // These starts and the end below give tracks of 178, 210, 150 and 180 seconds, from which
        // the expected durations are made up.
        mci.tracks = {TestMci::Msf(0, 2, 0), TestMci::Msf(3, 0, 0), TestMci::Msf(6, 30, 0), TestMci::Msf(9, 0, 0)};
        mci.discEnd = TestMci::Msf(12, 0, 0);
    }

    TestPlayer app;
    TestMci mci;
    TestChannelNotices notices;
    // Declared last and so destroyed first, while the MCI double and the notices it refers to
    // still exist.
    VRSCDPlayer player{notices};
};

} // namespace

TEST_F(CDPlayerTest, APlayOpensTheDeviceAsksItsTracksSetsTmsfAndPlaysToTheNextTrack) {
    ASSERT_TRUE(player.Play(0, Track(3), End));
    EXPECT_EQ(mci.log, (Log{"open cdaudio", "status 1 tracks", "status 1 tracks", "status 1 position track 3",
                            "status 1 position track 4", "set 1 tmsf",
                            "play 1 from " + Text(Track(3)) + " to " + Text(Track(4)) + " notify"}));
    // Track 3 runs from 6:30 to 9:00, which is 150 seconds.
    EXPECT_EQ(player.GetDuration(), 150000);
    EXPECT_EQ(notices.notices, Started);
    EXPECT_NE(player.GetWindow(), nullptr);
}

// Without an end a track plays to the next one's start, the last to the
// disc's end; a start of 0 is the first track; an end on track 99, or past
// the last track, is the disc's end. Each position is its track's start
// plus the minutes, seconds and frames into it, a frame 13 ms.
TEST_F(CDPlayerTest, TheRangeAndItsDurationFollowTheTracksOfTheDisc) {
    struct Case {
        const char* name;
        uint32_t from, to;
        // Repetitions after the first play: 2 plays the 40 second range three times and gives
        // 120000 ms. With -1 the play has no end, and its duration is -1 as well.
        int32_t loops;
        // The range part of the command. It has no "to" when the play runs to the disc's end, as
        // for track 4 or an end on track 99.
        std::string play;
        // The frames row is one second and 15 frames of 13 ms: 1000 + 195 = 1195. From track 3 to
        // the disc's end is 12:00 less 6:30, or 330000.
        int32_t duration;
    };
    const std::string to4 = " to " + Text(Track(4));
    const Case cases[] = {
        {"track 3", Track(3), End, 0, "from " + Text(Track(3)) + to4, 150000},
        {"the last track", Track(4), End, 0, "from " + Text(Track(4)), 180000},
        {"from 0", 0, End, 0, "from " + Text(Track(1)) + " to " + Text(Track(2)), 178000},
        {"1:30 to 2:10 into track 2", Track(2, 1, 30), Track(2, 2, 10), 0,
         "from " + Text(Track(2, 1, 30)) + " to " + Text(Track(2, 2, 10)), 40000},
        {"that range three times", Track(2, 1, 30), Track(2, 2, 10), 2,
         "from " + Text(Track(2, 1, 30)) + " to " + Text(Track(2, 2, 10)), 120000},
        {"frames", Track(2), Track(2, 0, 1, 15), 0, "from " + Text(Track(2)) + " to " + Text(Track(2, 0, 1, 15)), 1195},
        {"to track 99", Track(3), Track(99), 0, "from " + Text(Track(3)), 330000},
        {"without end", Track(1), End, -1, "from " + Text(Track(1)) + " to " + Text(Track(2)), -1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(player.Play(c.loops, c.from, c.to)) << c.name;
        // Each Play opens a new device, so the number in the command changes from row to row.
        EXPECT_EQ(mci.log.back(), "play " + Text(mci.lastDevice) + " " + c.play + " notify") << c.name;
        EXPECT_EQ(player.GetDuration(), c.duration) << c.name;
    }
}

// The last track's start plus its length is the disc's end.
TEST_F(CDPlayerTest, ADeviceThatGivesNoStartAfterTheLastTrackGivesTheDiscsEndByTheLastTracksLength) {
    mci.givesDiscEndAsTrack = false;
    ASSERT_TRUE(player.Play(0, Track(4), End));
    EXPECT_EQ(player.GetDuration(), 180000);
    // One minute into track 4 is 10:00 on the disc; less the 3:00 where track 2 starts, that is
    // 420 seconds.
    ASSERT_TRUE(player.Play(0, Track(2), Track(4, 1)));
    EXPECT_EQ(player.GetDuration(), 420000) << "within the disc";
    // Names device 3 because the two plays before opened 1 and 2. Without the length the disc's
    // end is unknown, yet the play itself still succeeds.
    mci.failing = {"status 3 length"};
    ASSERT_TRUE(player.Play(0, Track(3), Track(99)));
    EXPECT_EQ(player.GetDuration(), 420000) << "not to be had: the duration before";
}

TEST_F(CDPlayerTest, LoopsOnePlaysTwiceThenStopsAndClosesTheDevice) {
    ASSERT_TRUE(player.Play(1, Track(2), End));
    EXPECT_EQ(player.GetDuration(), 420000);
    mci.EndPlay();
    PumpMessages();
    // The first end uses up the one repetition and sends the same range again. It brings no ended
    // notice, since to a listener the play goes on.
    EXPECT_EQ(mci.Count("play 1 from " + Text(Track(2)) + " to " + Text(Track(3)) + " notify"), 2);
    EXPECT_EQ(notices.notices, Started);
    mci.EndPlay();
    PumpMessages();
    EXPECT_EQ(mci.Count("play"), 2);
    // The order matters to the test: the device is paused and stopped before it is closed, each
    // command waiting for its completion.
    EXPECT_EQ((Log(mci.log.end() - 3, mci.log.end())), (Log{"pause 1 wait", "stop 1 wait", "close 1 wait"}));
    EXPECT_EQ(notices.notices, StartedAndEnded);
    EXPECT_FALSE(player.IsOpen());
}

TEST_F(CDPlayerTest, OnlyTheSuccessfulEndOfTheDeviceOpenNowCounts) {
    ASSERT_TRUE(player.Play(0, Track(1), End));
    ASSERT_TRUE(player.Play(1, Track(2), End));
    const MCIDEVICEID current = mci.lastDevice;
    // A late report from the device that the second play replaced. If it counted, it would use up
    // the repetition of the play running now.
    mci.SendNotice(MCI_NOTIFY_SUCCESSFUL, current - 1);
    mci.SendNotice(MCI_NOTIFY_ABORTED, current);
    mci.SendNotice(MCI_NOTIFY_FAILURE, current);
    PumpMessages();
    EXPECT_EQ(mci.Count("play " + Text(current)), 1);
    EXPECT_TRUE(player.IsOpen());
    mci.EndPlay();
    PumpMessages();
    EXPECT_EQ(mci.Count("play " + Text(current)), 2) << "its one repetition";
}

TEST_F(CDPlayerTest, APlayReplacingAnotherStopsItFirst) {
    ASSERT_TRUE(player.Play(0, Track(1), End));
    ASSERT_TRUE(player.Play(0, Track(2), End));
    EXPECT_EQ(mci.OpenDevices(), 1);
    EXPECT_EQ(notices.notices, (std::vector<int32_t>{VRSActionCode::CDAudioStarted, VRSActionCode::CDAudioEnded,
                                                     VRSActionCode::CDAudioStarted}));
}

// A play that MCI refuses at any step never started: no notice, no device
// left open, and the sound manager is answered 0.
TEST_F(CDPlayerTest, APlayThatFailsAtAnyStepLeavesNoDeviceOpen) {
    for (const char* step : {"open", "status 1 tracks", "set", "play"}) {
        TestMci refusing;
        // Takes over the fixture's disc, so the step named in failing is the only thing that
        // differs from a play that works.
        refusing.tracks = mci.tracks;
        refusing.discEnd = mci.discEnd;
        refusing.failing = {step};
        TestChannelNotices heard;
        VRSCDPlayer cd(heard);
        EXPECT_FALSE(cd.Play(0, Track(1), End)) << step;
        EXPECT_EQ(refusing.OpenDevices(), 0) << step;
        EXPECT_FALSE(cd.IsOpen()) << step;
        EXPECT_TRUE(heard.notices.empty()) << step;
    }
}

TEST_F(CDPlayerTest, ARepetitionThatMciRefusesStopsThePlay) {
    ASSERT_TRUE(player.Play(2, Track(1), End));
    // Set only after the first play was accepted, so just the repetition is refused. As that play
    // had started, its listener still gets the ended notice, unlike after a refused first play.
    mci.failing = {"play"};
    mci.EndPlay();
    PumpMessages();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(notices.notices, StartedAndEnded);
}

// No machine here has a CD drive: the system's "cdaudio" device does not open.
TEST(CDPlayerSystemTest, APlayOpensNothingAndAnswersZero) {
    TestPlayer app;
    TestChannelNotices notices;
    VRSCDPlayer player(notices);
    EXPECT_FALSE(player.Play(0, 0, End));
    EXPECT_FALSE(player.IsOpen());
    EXPECT_TRUE(notices.notices.empty());
    // The window exists even though no device could be opened.
    EXPECT_NE(player.GetWindow(), nullptr);
}
