#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include "core/behaviour/VRSActionCodes.h"
#include "presentation/sound/VRSMidiPlayer.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestChannelNotices.h"
#include "tests/support/TestMci.h"
#include "tests/support/TestPlayer.h"

namespace {

using Log = std::vector<std::string>;
constexpr uint32_t End = VRSMidiPlayer::ToTheEnd;
const std::vector<int32_t> Started{VRSActionCode::MidiStarted};
const std::vector<int32_t> StartedAndEnded{VRSActionCode::MidiStarted, VRSActionCode::MidiEnded};

// A sequence of 5000 ms on the MCI double, the file opened as device 1.
struct MidiPlayerTest : testing::Test {
    bool OpenAndPlay(int32_t loops, uint32_t from = 0, uint32_t to = End) {
        return player.Open("C:\\music.mid") && player.Play(loops, from, to);
    }

    TestPlayer app;
    TestMci mci;
    TestChannelNotices notices;
    VRSMidiPlayer player{notices};
};

// A format-0 MIDI file of one track: a note of one beat, then the track's end.
std::vector<uint8_t> OneNoteSequence() {
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,             // one track, 96 ticks a beat
            'M', 'T', 'r', 'k', 0, 0, 0, 12, 0x00, 0x90, 60, 64, 0x60, 0x80, // note on, a beat later off
            60, 64, 0x00, 0xFF, 0x2F, 0x00};                               // end of track
}

// The open sequencer devices of the system's MCI.
DWORD OpenSequencers() {
    DWORD count = 0;
    MCI_SYSINFO_PARMSA query{};
    query.lpstrReturn = reinterpret_cast<LPSTR>(&count);
    query.dwRetSize = sizeof count;
    query.wDeviceType = MCI_DEVTYPE_SEQUENCER;
    mciSendCommandA(MCI_ALL_DEVICE_ID, MCI_SYSINFO, MCI_SYSINFO_QUANTITY | MCI_SYSINFO_OPEN, DWORD_PTR(&query));
    return count;
}

} // namespace

TEST_F(MidiPlayerTest, OpenTakesTheFileInMillisecondsChecksThePortAndTakesTheFirstTracksLength) {
    mci.sequenceLength = 7300;
    ASSERT_TRUE(player.Open("C:\\music.mid"));
    EXPECT_EQ(mci.log, (Log{"open sequencer C:\\music.mid", "set 1 ms", "status 1 port", "status 1 length track 1"}));
    EXPECT_EQ(player.GetDuration(), 7300);
    EXPECT_NE(player.GetWindow(), nullptr);
}

TEST_F(MidiPlayerTest, AnOpenThatFailsAtAnyStepLeavesNoDeviceOpen) {
    for (const char* step : {"open", "set", "status 1 port", "status 1 length"}) {
        TestMci refusing;
        refusing.failing = {step};
        TestChannelNotices heard;
        VRSMidiPlayer midi(heard);
        EXPECT_FALSE(midi.Open("C:\\music.mid")) << step;
        EXPECT_EQ(refusing.OpenDevices(), 0) << step;
        EXPECT_FALSE(midi.Play(0, 0, End)) << step << ": nothing to play";
        EXPECT_TRUE(heard.notices.empty()) << step;
    }
}

TEST_F(MidiPlayerTest, AnOpenClosesTheDeviceOpenBeforeEvenWhenItDoesNotPlay) {
    ASSERT_TRUE(player.Open("C:\\first.mid"));
    ASSERT_TRUE(player.Open("C:\\second.mid"));
    EXPECT_EQ(mci.OpenDevices(), 1);
    EXPECT_EQ(mci.Count("close 1 wait"), 1);
}

// The range's start is given only when it is not 0, its end only when there
// is one; the duration counts every play.
TEST_F(MidiPlayerTest, APlaySendsItsRangeAndAnswersItsDurationTimesThePlays) {
    struct Case {
        int32_t loops;
        uint32_t from, to;
        const char* play;
        int32_t duration;
    };
    const Case cases[] = {
        {0, 0, End, "play 1 notify", 5000},
        {1, 1000, End, "play 1 from 1000 notify", 8000},
        {0, 1000, 3000, "play 1 from 1000 to 3000 notify", 2000},
        {-1, 0, 2000, "play 1 to 2000 notify", -1},
    };
    for (const Case& c : cases) {
        TestMci fresh;
        TestChannelNotices heard;
        VRSMidiPlayer midi(heard);
        ASSERT_TRUE(midi.Open("C:\\music.mid"));
        ASSERT_TRUE(midi.Play(c.loops, c.from, c.to)) << c.play;
        EXPECT_EQ(fresh.log.back(), c.play);
        EXPECT_EQ(midi.GetDuration(), c.duration) << c.play;
        EXPECT_EQ(heard.notices, Started) << c.play;
    }
}

TEST_F(MidiPlayerTest, LoopsOnePlaysTwiceThenStops) {
    ASSERT_TRUE(OpenAndPlay(1));
    EXPECT_EQ(player.GetDuration(), 10000);
    mci.EndPlay();
    PumpMessages();
    EXPECT_EQ(mci.log.back(), "play 1 from 0 notify") << "again from the start";
    EXPECT_EQ(notices.notices, Started);
    mci.EndPlay();
    PumpMessages();
    EXPECT_EQ(mci.Count("play"), 2);
    EXPECT_EQ(mci.log.back(), "stop 1 wait");
    EXPECT_EQ(notices.notices, StartedAndEnded);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(MidiPlayerTest, AnEndlessPlayRepeatsUntilStopped) {
    ASSERT_TRUE(OpenAndPlay(-1, 500));
    for (int end = 0; end < 5; ++end) {
        mci.EndPlay();
        PumpMessages();
    }
    EXPECT_EQ(mci.Count("play 1 from 500 notify"), 6);
    player.StopAndClose();
    EXPECT_EQ(notices.notices, StartedAndEnded);
    EXPECT_EQ(mci.OpenDevices(), 0);
}

// MCI reports the stopped or replaced play too, and a successful end can
// arrive after the play it reports was stopped: neither repeats the play
// now, nor uses up one of its repetitions.
TEST_F(MidiPlayerTest, OnlyTheSuccessfulEndOfTheDeviceOpenNowCounts) {
    ASSERT_TRUE(OpenAndPlay(1));
    ASSERT_TRUE(OpenAndPlay(1));
    const MCIDEVICEID current = mci.lastDevice;
    mci.SendNotice(MCI_NOTIFY_SUCCESSFUL, current - 1);
    mci.SendNotice(MCI_NOTIFY_ABORTED, current);
    mci.SendNotice(MCI_NOTIFY_SUPERSEDED, current);
    mci.SendNotice(MCI_NOTIFY_FAILURE, current);
    PumpMessages();
    EXPECT_EQ(mci.Count("play"), 2) << "no repetition";
    EXPECT_TRUE(player.IsPlaying());
    mci.EndPlay();
    PumpMessages();
    EXPECT_EQ(mci.Count("play " + std::to_string(current) + " from 0"), 1) << "its one repetition is left";
}

// The stopped play's notice waits on the queue when Stop returns no more.
TEST_F(MidiPlayerTest, AStopHandlesTheNoticesWaitingForTheWindowAtOnce) {
    ASSERT_TRUE(OpenAndPlay(0));
    player.Stop();
    MSG left;
    EXPECT_FALSE(PeekMessageA(&left, player.GetWindow(), 0, 0, PM_NOREMOVE));
    EXPECT_EQ(notices.notices, StartedAndEnded);
    player.Stop();
    EXPECT_EQ(notices.notices, StartedAndEnded) << "a second stop does nothing";
}

TEST_F(MidiPlayerTest, APlayOrARepetitionThatMciRefusesClosesTheDevice) {
    mci.failing = {"play"};
    ASSERT_TRUE(player.Open("C:\\music.mid"));
    EXPECT_FALSE(player.Play(0, 0, End));
    EXPECT_EQ(mci.OpenDevices(), 0);
    EXPECT_TRUE(notices.notices.empty()) << "a refused play never started";
    mci.failing = {"play 2 from 0"};
    ASSERT_TRUE(OpenAndPlay(2));
    mci.EndPlay();
    PumpMessages();
    EXPECT_EQ(mci.OpenDevices(), 0);
    EXPECT_EQ(notices.notices, StartedAndEnded);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(MidiPlayerTest, AStopThatMciRefusesClosesTheDeviceAndEndsThePlay) {
    ASSERT_TRUE(OpenAndPlay(0));
    mci.failing = {"stop"};
    player.Stop();
    EXPECT_EQ(mci.OpenDevices(), 0);
    EXPECT_EQ(notices.notices, StartedAndEnded);
}

TEST_F(MidiPlayerTest, WithoutAMidiOutputThereIsNoWindow) {
    TestMci silent;
    silent.midiOutputs = 0;
    TestChannelNotices heard;
    VRSMidiPlayer midi(heard);
    EXPECT_EQ(midi.GetWindow(), nullptr);
}

// No machine here has a MIDI synthesizer: the system's sequencer opens the
// file but has no output to play it on. A play fails, or plays once and
// never repeats; either way no device stays open.
TEST(MidiPlayerSystemTest, APlayWithoutAMidiOutputFailsOrPlaysOnceAndLeavesNoDeviceOpen) {
    TestPlayer app;
    TempFile file(OneNoteSequence(), ".mid");
    TestChannelNotices notices;
    const DWORD before = OpenSequencers();
    {
        VRSMidiPlayer player(notices);
        const bool plays = player.Open(file.Path().c_str()) && player.Play(3, 0, End);
        if (plays) {
            const DWORD until = GetTickCount() + 1500;
            while (GetTickCount() < until && player.IsPlaying()) {
                PumpMessages();
                Sleep(10);
            }
            EXPECT_TRUE(player.GetWindow() || notices.notices == Started) << "no window, no repetition";
        }
        player.StopAndClose();
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(notices.notices, plays ? StartedAndEnded : std::vector<int32_t>{});
    }
    EXPECT_EQ(OpenSequencers(), before);
}
