/*
 * Drives VRSSoundManager through its direct calls and through actions, and checks what the wave,
 * MIDI and CD audio channels do in answer. The first fixture gives it track players that log and
 * report at once, and the second takes the manager VRSSoundManagerMaker makes and runs it over an
 * MCI double. Start and stop notices travel from a player through the manager to the object that
 * started the play, whose list of received codes the tests compare. Fades need the clock and the
 * player's timer ticks, which Run supplies. The manager reads the mixer lines when it is made and
 * puts them back when it is deleted, so the doubles have to exist before it and outlive it.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSActionContext.h"
#include "core/behaviour/VRSSoundObjectAction.h"
#include "core/tree/VRSObject.h"
#include "core/tree/VRSResourceObject.h"
#include "media/VRSWaveSourceWatcher.h"
#include "presentation/sound/VRSSoundManager.h"
#include "presentation/sound/VRSSoundManagerMaker.h"
#include "tests/support/ResourceWriter.h"
#include "tests/support/TestChannelNotices.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestMci.h"
#include "tests/support/TestMixer.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestWaveDevice.h"
#include "tests/support/TestWaveSource.h"

namespace {

// A MIDI (2, 1) or CD-audio (2, 2) object, registered as a receiver: the
// base record, and the notices it was sent.
class TestSoundObject : public VRSObject {
public:
    static constexpr int32_t Midi = 1, CDAudio = 2;

    TestSoundObject(int32_t kind, int32_t instance) : VRSObject(MakeClassCode(2, kind), instance) { Register(); }
    // The copy starts with an empty list of notices, and this constructor does not call Register()
    // itself.
    TestSoundObject(const TestSoundObject& other) : VRSObject(other) {}
    VRSObject* Clone() const override { return new TestSoundObject(*this); }
    VRSObjectObjectProperties* GetProperties() override { return &properties; }
    bool ReceiveAction(VRSObjectAction& action, VRSActionContext&) override {
        // Keeps the code alone, in order of arrival, so a test can compare a whole history in one
        // line.
        received.push_back(action.GetActionCode());
        return true;
    }

    std::vector<int32_t> received;

private:
    VRSObjectObjectProperties properties;
};

// The resource child of a MIDI object, naming its file.
class TestFileResource : public VRSResourceObject {
public:
    explicit TestFileResource(std::string path) : VRSResourceObject(MakeClassCode(4, 0), 1), path(std::move(path)) {}
    TestFileResource(const TestFileResource& other) : VRSResourceObject(other), path(other.path) {}
    VRSObject* Clone() const override { return new TestFileResource(*this); }
    VRSObjectObjectProperties* GetProperties() override { return &record; }
    int32_t GetIdentifierKind() const override { return 0; }
    bool GetFilePath(KTString& file) const override {
        file = path.c_str();
        return true;
    }

protected:
    // Answers 0 and registers nothing: the tests need the resource for its file path.
    uint32_t RegisterResource(VRSResourceManager&, uint32_t) override { return 0; }

private:
    std::string path;
    VRSResourceObjectProperties record;
};

// Logs "play MIDI 2.1.5" and "stop MIDI" (or "play CD audio 2.2.4" and
// "stop CD audio"), answers `duration` (NotStarted unless `starts`), and
// reports its starts and stops as the channel's player does.
class TestTrackPlayer : public VRSTrackPlayer {
public:
    TestTrackPlayer(TestLog& log, VRSChannelNotices& notices, std::string kind, int32_t started)
        : log(log), notices(notices), kind(std::move(kind)), started(started) {}
    int32_t PlayFor(VRSObject& object, int32_t, uint32_t, uint32_t) override {
        // Logged before the start is decided, so a play that fails to start still shows in the
        // log.
        log.push_back("play " + kind + " " + CodeText(object.GetCode()));
        playing = starts;
        if (!playing)
            return NotStarted;
        // The start is reported from inside PlayFor, so the object has heard it by the time the
        // play call returns its duration.
        notices.NotifyChannel(started);
        return duration;
    }
    void StopAndClose() override {
        log.push_back("stop " + kind);
        // A stop is logged in either case but reported just for a play that runs. The end notice
        // is the start code plus one, so the started and ended codes of a channel have to stay
        // neighbours.
        if (playing)
            notices.NotifyChannel(started + 1);
        playing = false;
    }

    int32_t duration = 5000;
    bool starts = true;

private:
    TestLog& log;
    VRSChannelNotices& notices;
    const std::string kind;
    const int32_t started;
    bool playing = false;
};

// Start-up levels that are no whole percent: wave 50000 and 49000,
// synthesizer 76 % left (49806) and full right, compact disc a line that
// cannot be read.
struct SoundManagerTest : testing::Test {
    SoundManagerTest() {
        // Set before the manager is made: what it can read at that moment decides which lines it
        // scales and restores later.
        cdLine.readable = false;
        // The manager calls these makers itself, handing over the notices to report to. The
        // fixture keeps a plain pointer to each player so that tests can change its duration or
        // its start, and that pointer is null until the maker has run.
        manager = new VRSSoundManager(
            [this](VRSChannelNotices& notices) {
                return midiPlayer = new TestTrackPlayer(player.log, notices, "MIDI", VRSActionCode::MidiStarted);
            },
            [this](VRSChannelNotices& notices) {
                return cdPlayer = new TestTrackPlayer(player.log, notices, "CD audio", VRSActionCode::CDAudioStarted);
            });
    }
    // Runs before the members are destroyed, so the manager can still restore the lines of a
    // living mixer. A test that deletes the manager itself has to set the pointer to null or to a
    // new manager.
    ~SoundManagerTest() override { delete manager; }

    bool Send(VRSObjectAction& action) {
        // The context ties the action to the fixture's player and lasts for this one call.
        VRSActionContext context(player, action);
        return manager->ReceiveAction(action, context);
    }
    // Runs the player's queue for `ms`, 5 ms at a time.
    void Run(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 5) {
            // The clock moves first, so the tick sees the new time; Run(300) makes 60 such ticks.
            clock.Advance(5);
            player.OnTimerTick(clock.Now());
        }
    }
    // A wave object's play of a new test source of `bytes` bytes (a
    // millisecond each); the source's deletion sets `gone`.
    int32_t PlayObject(int32_t& number, bool* gone = nullptr, uint32_t bytes = 2000, int32_t loops = 0,
                       uint32_t from = 0, uint32_t to = VRSWavePlayer::ToTheEnd) {
        auto* source = new TestWaveSource(CountingBytes(bytes), gone);
        const int32_t duration = manager->PlayWaveObject(source, number, &waveObject, loops, from, to);
        // With a duration of 0 the manager has not taken the source, so it is deleted here. Any
        // other answer, the -1 of an endless play included, means the manager now owns it.
        if (duration == 0)
            delete source;
        return duration;
    }

    // The order of these members matters: the mixer must exist before its lines are added. The
    // three line references are kept while further lines are added, so TestMixer has to keep each
    // line in place.
    TestClock clock{1000};
    TestPlayer player;
    TestWaveDevice device;
    TestMixer mixer;
    TestMixer::Line& waveLine = mixer.AddLine(0, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,
                                              {50000, 49000});
    TestMixer::Line& midiLine = mixer.AddLine(0, MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER,
                                              {TestMixer::Value(76), 0xFFFF});
    TestMixer::Line& cdLine = mixer.AddLine(0, MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, {1234, 4321});
    TestReceiver waveObject{VRSObjectCode(2, 0, 5), VRSObjectCode(0, 3, 1), VRSObjectCode(0, 4, 7)};
    TestSoundObject midiObject{TestSoundObject::Midi, 6};
    TestSoundObject cdObject{TestSoundObject::CDAudio, 4};
    TestTrackPlayer* midiPlayer = nullptr;
    TestTrackPlayer* cdPlayer = nullptr;
    VRSSoundManager* manager;
};

// Builds a sound action for one or more channels: the channel bits can be joined with |, and the
// fade is in milliseconds, 0 meaning at once.
VRSSoundObjectAction Action(int32_t code, uint8_t channels, uint32_t fade) {
    VRSSoundObjectAction action;
    action.SetReceiverCode(VRSObjectCode(0, 0, 2));
    action.SetActionCode(code);
    action.SetChannels(channels);
    action.SetFade(fade);
    return action;
}

} // namespace

// Every play of an object gets a number one above the last, and a stop that names a number acts
// just when that number is still the current one. A late stop meant for a replaced play thus
// cannot silence its successor.
TEST_F(SoundManagerTest, AStopOfAnOlderPlayNumberLeavesTheNewerPlayRunning) {
    int32_t first = -1, second = -1;
    bool firstGone = false, secondGone = false;
    ASSERT_NE(PlayObject(first, &firstGone), 0);
    ASSERT_NE(PlayObject(second, &secondGone), 0);
    EXPECT_EQ(second, first + 1);
    // Starting the second play ends the first, and with it the manager's hold on the first source,
    // which it deletes.
    EXPECT_TRUE(firstGone) << "the manager owned the first source";
    manager->StopWaveIfCurrent(first);
    EXPECT_TRUE(manager->GetWavePlayer().IsPlaying());
    EXPECT_FALSE(secondGone);
    manager->StopWaveIfCurrent(second);
    EXPECT_FALSE(manager->GetWavePlayer().IsPlaying());
    EXPECT_TRUE(secondGone);
}

// The object whose play a new one replaces starts a play of its own when it
// hears its play stop: that play goes too, its source with it, and the new
// play is the current one.
TEST_F(SoundManagerTest, APlayStartedByTheStopNoticeOfTheReplacedPlayGivesWayToTheNewOne) {
    int32_t first = -1, inner = -1;
    bool innerGone = false;
    ASSERT_NE(PlayObject(first), 0);
    waveObject.onReceive = [&](VRSObjectAction& action, VRSActionContext&) {
        // The check of inner keeps this to one nested play. The number is set before the play
        // opens, so when the nested play is itself stopped and reports WaveEnded, inner is no
        // longer -1 and no third play starts.
        if (action.GetActionCode() == VRSActionCode::WaveEnded && inner == -1)
            PlayObject(inner, &innerGone);
    };
    TestWaveSource track(CountingBytes(3000));
    // The outer call is still under way when the notice above starts its play, so it has to clear
    // that one away as well before it opens the track. 3000 bytes at a byte a millisecond give
    // 3000.
    ASSERT_EQ(manager->PlayWaveSource(&track, nullptr, 0, 0, VRSWavePlayer::ToTheEnd), 3000);
    EXPECT_NE(inner, -1) << "the notice started a play";
    EXPECT_TRUE(innerGone) << "its source is not left behind";
    EXPECT_TRUE(track.isOpen);
    EXPECT_EQ(manager->WavePosition(&track), 0) << "the track plays";
    // The track is a local and is destroyed before the fixture deletes the manager, so its play
    // has to end here.
    manager->StopWave(&track);
    EXPECT_FALSE(track.isOpen);
}

TEST_F(SoundManagerTest, APlayThatDoesNotOpenLeavesTheSourceTheCallersAndRecordsNothing) {
    device.failsOpen = true;
    int32_t number = -1;
    bool gone = false;
    // Calls the manager directly, because PlayObject would delete the source on a 0 and the test
    // could not see who owns it.
    auto* source = new TestWaveSource(CountingBytes(100), &gone);
    EXPECT_EQ(manager->PlayWaveObject(source, number, &waveObject, 0, 0, VRSWavePlayer::ToTheEnd), 0);
    EXPECT_EQ(number, 1) << "counted before the open";
    EXPECT_FALSE(gone);
    // Null asks about whichever source is current, and -1 says there is none: the failed play left
    // no record.
    EXPECT_EQ(manager->WavePosition(nullptr), -1);
    delete source;
    EXPECT_TRUE(waveObject.received.empty());
}

// The duration of a ranged play is the range's length times the plays.
TEST_F(SoundManagerTest, TheDurationIsTheRangesLengthTimesThePlays) {
    struct Case {
        int32_t loops;
        uint32_t from, to;
        int32_t duration;
    };
    // Traced for the 2000 ms source: two loops make three plays, 3 * 2000 = 6000. The range 500 to
    // 1500 played twice is 2 * 1000 = 2000. An end of 5000 is cut back to the data's end, leaving
    // 2000 - 1500 = 500. Loops of -1 play without end, so there is no length to tell and the
    // answer is -1.
    const Case cases[] = {
        {0, 0, VRSWavePlayer::ToTheEnd, 2000}, {2, 0, VRSWavePlayer::ToTheEnd, 6000}, {1, 500, 1500, 2000},
        {0, 1500, 5000, 500},                  {-1, 0, 1000, -1},
    };
    for (const Case& c : cases) {
        int32_t number = -1;
        EXPECT_EQ(PlayObject(number, nullptr, 2000, c.loops, c.from, c.to), c.duration)
            << c.loops << " " << c.from << " " << c.to;
    }
}

TEST_F(SoundManagerTest, TheObjectThatStartedTheWaveHearsItStartAndStop) {
    int32_t number = -1;
    ASSERT_NE(PlayObject(number), 0);
    // Null stops the current play whatever its source, which is handy here because PlayObject does
    // not hand its source out.
    manager->StopWave(nullptr);
    EXPECT_EQ(waveObject.received, (std::vector<int32_t>{VRSActionCode::WaveStarted, VRSActionCode::WaveEnded}));
}

// WavePosition answers milliseconds while the source plays, -1 when it is not the current one and
// -2 when it is current but has played to its end. The finished play stays on record until it is
// stopped, which is how a caller can tell "finished" from "never played".
TEST_F(SoundManagerTest, ThePositionIsThePlaysWhileItPlaysAndMinusTwoOnceItFinished) {
    TestWaveSource borrowed(CountingBytes(300));
    TestWaveSource other(CountingBytes(300));
    EXPECT_EQ(manager->WavePosition(nullptr), -1) << "nothing plays";
    ASSERT_EQ(manager->PlayWaveSource(&borrowed, nullptr, 0, 0, VRSWavePlayer::ToTheEnd), 300);
    device.position.wType = TIME_MS;
    device.position.u.ms = 120;
    EXPECT_EQ(manager->WavePosition(&borrowed), 120);
    EXPECT_EQ(manager->WavePosition(&other), -1) << "another source";
    MSG message;
    // Plays the written buffers one by one. The completions have to be dispatched after each,
    // since that is when the player writes the next buffer or ends the play.
    while (device.PlayNext())
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    EXPECT_EQ(manager->WavePosition(&borrowed), -2);
    // Clears the record of the finished play, so the answer goes from -2 to -1.
    manager->StopWave(&borrowed);
    EXPECT_EQ(manager->WavePosition(nullptr), -1);
}

TEST_F(SoundManagerTest, ASourceThatGoesAwayIsLetGoWithoutBeingDeleted) {
    bool gone = false;
    {
        TestWaveSource track(CountingBytes(3000), &gone);
        ASSERT_NE(manager->PlayWaveSource(&track, nullptr, 0, 0, VRSWavePlayer::ToTheEnd), 0);
        // The source's notice that it is about to go: the manager must close the player on it now,
        // while its buffers still exist, and must not delete it, as it belongs to the caller.
        VRSWaveSourceWatcher::TellGoing(track);
        EXPECT_FALSE(manager->GetWavePlayer().IsOpen());
        EXPECT_FALSE(gone);
    }
    EXPECT_EQ(manager->WavePosition(nullptr), -1);
}

// A percent scales what each side had at the start, so the balance between left and right is kept:
// 50 % of 50000 and 49000 is 25000 and 24500.
TEST_F(SoundManagerTest, VolumesArePercentOfTheStartUpLevelOfEachSide) {
    manager->SetWaveVolume(50);
    EXPECT_EQ(waveLine.values, (std::vector<uint32_t>{25000, 24500}));
    manager->SetMidiVolume(150);
    // Percents above 100 are cut to 100, so a line never gets louder than it was at the start.
    EXPECT_EQ(manager->GetMidiVolume(), 100);
    EXPECT_EQ(midiLine.values, (std::vector<uint32_t>{49806, 0xFFFF}));
    manager->SetMidiVolume(20);
    // 20 % of 49806 is 9961.2, cut to 9961, and 20 % of 65535 is 13107.
    EXPECT_EQ(midiLine.values, (std::vector<uint32_t>{9961, 13107}));
}

// A line whose level could not be read at the start is neither scaled nor
// restored, even once it can be: the level 0 would mute it for the whole
// system.
TEST_F(SoundManagerTest, AtShutdownTheLinesReadAreBackAtTheirStartUpLevelsAndTheOthersUntouched) {
    // Readable again, but after the manager was made: it has no start-up level for this line and
    // must go on leaving it alone.
    cdLine.readable = true;
    manager->SetWaveVolume(10);
    manager->SetMidiVolume(0);
    manager->SetCDVolume(70);
    // Deleting the manager is what writes the start-up levels back. The pointer is set to null
    // next, so that the fixture's destructor has nothing left to delete.
    delete manager;
    manager = nullptr;
    EXPECT_EQ(waveLine.values, (std::vector<uint32_t>{50000, 49000}));
    EXPECT_EQ(midiLine.values, (std::vector<uint32_t>{49806, 0xFFFF}));
    EXPECT_EQ(cdLine.sets, 0);
    EXPECT_EQ(cdLine.values, (std::vector<uint32_t>{1234, 4321}));
}

// Each run of the player makes and ends one manager.
TEST_F(SoundManagerTest, RunsThatNeverTouchTheVolumesLeaveTheLinesAsFound) {
    // Repeated because a small loss per run would add up. A level kept as a whole percent would
    // show at once: 50000 of 65535 is 76.3 %, and 76 % written back is 49806.
    for (int run = 0; run < 16; ++run) {
        delete manager;
        manager = new VRSSoundManager(nullptr, nullptr);
    }
    EXPECT_EQ(waveLine.values, (std::vector<uint32_t>{50000, 49000}));
    EXPECT_EQ(midiLine.values, (std::vector<uint32_t>{49806, 0xFFFF}));
}

TEST_F(SoundManagerTest, ARelativeVolumeChangeStartsFromTheChannelsPercentAndStaysWithin0And100) {
    struct Case {
        int16_t volume;
        bool relative;
        int32_t expected;
    };
    // From 70 each time: 70 - 20 = 50, 70 + 50 = 120 cut to 100, 30 taken as it is, 70 - 90 = -20
    // raised to 0, and 120 cut to 100.
    const Case cases[] = {{-20, true, 50}, {50, true, 100}, {30, false, 30}, {-90, true, 0}, {120, false, 100}};
    for (const Case& c : cases) {
        // Back to 70 before each case, as a relative change builds on whatever the last one left.
        manager->SetWaveVolume(70);
        VRSSoundObjectAction action = Action(VRSActionCode::SetVolume, VRSSoundObjectAction::Wave, 0);
        action.SetVolume(c.volume, c.relative);
        EXPECT_TRUE(Send(action));
        EXPECT_EQ(manager->GetWaveVolume(), c.expected) << c.volume << (c.relative ? " relative" : "");
    }
}

// The steps are posted 100 ms apart; the queue runs them on its 55 ms grid,
// up to 54 ms early, so a second takes between 10 and 19 of them.
TEST_F(SoundManagerTest, AFadedStopReachesSilenceInStepsThenStopsTheChannels) {
    int32_t number = -1;
    // The test device plays a buffer when PlayNext is called, which does not happen here, so the
    // wave cannot run out and its end must come from the fade's final stop.
    ASSERT_NE(PlayObject(number, nullptr, 60000), 0);
    ASSERT_EQ(manager->PlayMidi(midiObject, 0, 0, VRSWavePlayer::ToTheEnd), 5000);
    manager->SetWaveVolume(100);
    manager->SetMidiVolume(100);
    VRSSoundObjectAction stop = Action(VRSActionCode::Stop, VRSSoundObjectAction::Wave | VRSSoundObjectAction::Midi, 1000);
    ASSERT_TRUE(Send(stop));
    // Holds the volume right after the send and then each new value once, so its size counts the
    // distinct levels passed through.
    std::vector<int32_t> steps{manager->GetWaveVolume()};
    // 200 ms more than the fade lasts, to leave room for the last step and the stop that follows
    // it.
    for (int t = 0; t < 1200; t += 5) {
        Run(5);
        if (manager->GetWaveVolume() != steps.back())
            steps.push_back(manager->GetWaveVolume());
    }
    // Read backwards the levels must not fall, which is to say that in order of time they never
    // rise.
    EXPECT_TRUE(std::is_sorted(steps.rbegin(), steps.rend())) << "down all the way";
    EXPECT_EQ(steps.back(), 0);
    EXPECT_GE(steps.size(), 10u);
    // One more than the 19 steps possible, for the reading taken before the loop.
    EXPECT_LE(steps.size(), 20u);
    EXPECT_EQ(manager->GetMidiVolume(), 0);
    EXPECT_FALSE(manager->GetWavePlayer().IsPlaying()) << "the final stop came";
    EXPECT_EQ(player.log.back(), "stop MIDI");
}

// A volume set or a new fade ends the fade that ran: its steps still queued
// change nothing, and the new fade starts from where the old one had got to.
TEST_F(SoundManagerTest, AVolumeSetOrANewFadeEndsTheFadeThatRan) {
    struct Case {
        const char* name;
        bool newFade;
        int32_t percent;
    };
    const Case cases[] = {{"a set", false, 80}, {"a fade", true, 90}};
    for (const Case& c : cases) {
        manager->SetWaveVolume(100);
        manager->FadeWave(1000, 0, nullptr);
        // Part of the way down the 1000 ms fade, so that steps of it are still waiting when the
        // volume is set or the new fade begins.
        Run(300);
        const int32_t reached = manager->GetWaveVolume();
        EXPECT_LT(reached, 100) << c.name;
        if (c.newFade) {
            manager->FadeWave(500, c.percent, nullptr);
            // A jump to 100 or to the new target here would be heard, so the first step has to
            // repeat the level reached.
            EXPECT_EQ(manager->GetWaveVolume(), reached) << c.name << ": its first step, at once";
        } else {
            manager->SetWaveVolume(c.percent);
        }
        // Longer than the 700 ms left of the old fade and the 500 ms of the new one: a step still
        // acting for the old fade would have pulled the volume towards 0 by then.
        Run(1000);
        EXPECT_EQ(manager->GetWaveVolume(), c.percent) << c.name;
    }
}

// (target - start) * elapsed needs more than 32 bits for a long fade.
TEST_F(SoundManagerTest, ALongFadeInterpolatesWithoutOverflow) {
    manager->SetWaveVolume(0);
    manager->FadeWave(100000000, 100, nullptr);
    // Jumps to 100 ms before the 90 % mark, and the run then carries the time just past it. The
    // product there is 100 * 90000000 = 9000000000, above the 4294967295 an unsigned 32-bit number
    // can hold; divided by 100000000 it gives 90.
    clock.Advance(90000000 - 100);
    Run(200);
    EXPECT_EQ(manager->GetWaveVolume(), 90);
}

TEST_F(SoundManagerTest, StopsReachEveryChannelTheyName) {
    struct Case {
        int32_t code;
        uint8_t channels;
        bool sound; // a sound action, else a plain one
        bool waveStops;
        bool midiStops;
        bool cdStops;
    };
    // A sound action's Stop names its channels by bits, a plain Stop has none and reaches all
    // three, and the codes for a single channel work as plain actions.
    const Case cases[] = {
        {VRSActionCode::Stop, VRSSoundObjectAction::Wave, true, true, false, false},
        {VRSActionCode::Stop, VRSSoundObjectAction::Midi, true, false, true, false},
        {VRSActionCode::Stop, VRSSoundObjectAction::CDAudio, true, false, false, true},
        {VRSActionCode::Stop, VRSSoundObjectAction::Wave | VRSSoundObjectAction::CDAudio, true, true, false, true},
        {VRSActionCode::Stop, 0, false, true, true, true},
        {VRSActionCode::StopWave, 0, false, true, false, false},
        {VRSActionCode::StopMidi, 0, false, false, true, false},
        {VRSActionCode::StopCDAudio, 0, false, false, false, true},
    };
    const auto logged = [&](const char* line) {
        return std::find(player.log.begin(), player.log.end(), line) != player.log.end();
    };
    for (const Case& c : cases) {
        int32_t number = -1;
        // Each case starts the three channels anew, since the case before stopped some and left
        // others running.
        ASSERT_NE(PlayObject(number), 0);
        ASSERT_NE(manager->PlayMidi(midiObject, 0, 0, VRSWavePlayer::ToTheEnd), 0);
        ASSERT_NE(manager->PlayCDAudio(cdObject, 0, 1, VRSWavePlayer::ToTheEnd), 0);
        // Cleared after the plays, because replacing a play that still ran may log a stop of its
        // own.
        player.log.clear();
        VRSSoundObjectAction sound = Action(c.code, c.channels, 0);
        VRSObjectAction plain;
        plain.SetActionCode(c.code);
        EXPECT_TRUE(c.sound ? Send(sound) : Send(plain));
        EXPECT_EQ(!manager->GetWavePlayer().IsPlaying(), c.waveStops) << c.code << " " << int(c.channels);
        EXPECT_EQ(logged("stop MIDI"), c.midiStops) << c.code << " " << int(c.channels);
        EXPECT_EQ(logged("stop CD audio"), c.cdStops) << c.code << " " << int(c.channels);
    }
    VRSObjectAction other;
    // A code that is not one of the manager's is answered with false, so the caller can tell it
    // was not handled.
    other.SetActionCode(VRSActionCode::Play);
    EXPECT_FALSE(Send(other));
}

// The CD player is made on the first play; a stop or a fade given another
// object leaves the current play as it is.
TEST_F(SoundManagerTest, TheCdAudioChannelAnswersOnlyToItsCurrentObject) {
    EXPECT_EQ(cdPlayer, nullptr) << "not before its first play";
    // The arguments after the object are loops, from and to; the 5000 is simply the test player's
    // set duration.
    ASSERT_EQ(manager->PlayCDAudio(cdObject, 0, 1, 3), 5000);
    ASSERT_NE(cdPlayer, nullptr);
    EXPECT_EQ(cdObject.received, std::vector<int32_t>{VRSActionCode::CDAudioStarted});
    TestSoundObject another(TestSoundObject::CDAudio, 9);
    manager->SetCDVolume(100);
    manager->FadeCDAudio(0, 40, &another);
    // A fade of 0 ms takes effect at once, so an unchanged 100 shows that the fade was refused and
    // not merely still waiting.
    EXPECT_EQ(manager->GetCDVolume(), 100);
    manager->FadeCDAudio(0, 40, &cdObject);
    // The percent is kept and answered even though this fixture's CD line could not be read at the
    // start and is not written.
    EXPECT_EQ(manager->GetCDVolume(), 40);
    player.log.clear();
    manager->StopCDAudio(&another);
    EXPECT_TRUE(player.log.empty());
    manager->StopCDAudio(&cdObject);
    EXPECT_EQ(player.log, TestLog{"stop CD audio"});
    EXPECT_EQ(cdObject.received, (std::vector<int32_t>{VRSActionCode::CDAudioStarted, VRSActionCode::CDAudioEnded}));
}

// A MIDI stop given an object acts just when that object's play is the current one; given null it
// stops whichever is current.
TEST_F(SoundManagerTest, AMidiStopOfAnotherObjectLeavesTheCurrentPlay) {
    ASSERT_NE(manager->PlayMidi(midiObject, 0, 0, VRSWavePlayer::ToTheEnd), 0);
    TestSoundObject another(TestSoundObject::Midi, 9);
    player.log.clear();
    manager->StopMidi(&another);
    EXPECT_TRUE(player.log.empty());
    manager->StopMidi(&midiObject);
    EXPECT_EQ(player.log, TestLog{"stop MIDI"});
    midiPlayer->starts = false;
    // The player's NotStarted comes out of PlayMidi as 0, the same answer as for a play of no
    // length, so the stop below is what shows that nothing became current.
    EXPECT_EQ(manager->PlayMidi(midiObject, 0, 0, VRSWavePlayer::ToTheEnd), 0);
    player.log.clear();
    manager->StopMidi(nullptr);
    EXPECT_TRUE(player.log.empty()) << "a play that did not start is not current";
}

// An empty range plays for 0 ms: its object hears it start and end, and a
// stop reaches it.
TEST_F(SoundManagerTest, AMidiOrCdPlayOfNoLengthIsStillCurrent) {
    ASSERT_NE(manager->PlayMidi(midiObject, 0, 0, VRSWavePlayer::ToTheEnd), 0);
    ASSERT_NE(manager->PlayCDAudio(cdObject, 0, 1, 3), 0);
    // Forgets the first plays' starts, so that the lists below begin with the end each replaced
    // play reports.
    midiObject.received.clear();
    cdObject.received.clear();
    midiPlayer->duration = 0;
    cdPlayer->duration = 0;
    // The duration is 0 but the play did start, unlike NotStarted: the manager has to keep the
    // object as current, or the stop below would not reach the player.
    EXPECT_EQ(manager->PlayMidi(midiObject, 0, 100, 100), 0);
    EXPECT_EQ(manager->PlayCDAudio(cdObject, 0, 2, 2), 0);
    player.log.clear();
    manager->StopMidi(&midiObject);
    manager->StopCDAudio(&cdObject);
    EXPECT_EQ(player.log, (TestLog{"stop MIDI", "stop CD audio"}));
    // Ended for the play replaced, started for the empty one, ended again for its stop.
    EXPECT_EQ(midiObject.received, (std::vector<int32_t>{VRSActionCode::MidiEnded, VRSActionCode::MidiStarted,
                                                         VRSActionCode::MidiEnded}));
    EXPECT_EQ(cdObject.received, (std::vector<int32_t>{VRSActionCode::CDAudioEnded, VRSActionCode::CDAudioStarted,
                                                       VRSActionCode::CDAudioEnded}));
}

TEST_F(SoundManagerTest, WithoutTheirPlayersMidiAndCdAudioPlaysAnswerNothing) {
    delete manager;
    // Made without player makers, the manager must answer 0 to MIDI and CD plays, and StopAll has
    // to cope with channels that have no player.
    manager = new VRSSoundManager;
    EXPECT_EQ(manager->PlayMidi(midiObject, 0, 0, VRSWavePlayer::ToTheEnd), 0);
    EXPECT_EQ(manager->PlayCDAudio(midiObject, 0, 0, VRSWavePlayer::ToTheEnd), 0);
    manager->StopAll();
}

// The end notice must go to the object of the play being replaced, so the manager may not record
// the new object as current until the old play has been stopped. Otherwise the second object would
// hear an end that is not its own.
TEST_F(SoundManagerTest, AMidiPlayThatReplacesAnotherTellsTheOldObjectItEndedAndTheNewOneItStarted) {
    TestSoundObject second(TestSoundObject::Midi, 8);
    ASSERT_NE(manager->PlayMidi(midiObject, 0, 0, VRSWavePlayer::ToTheEnd), 0);
    ASSERT_NE(manager->PlayMidi(second, 0, 0, VRSWavePlayer::ToTheEnd), 0);
    EXPECT_EQ(midiObject.received, (std::vector<int32_t>{VRSActionCode::MidiStarted, VRSActionCode::MidiEnded}));
    EXPECT_EQ(second.received, std::vector<int32_t>{VRSActionCode::MidiStarted});
}

// The players the application's sound manager makes, over the MCI double.
struct SoundManagerOverMciTest : testing::Test {
    SoundManagerOverMciTest() {
        // The play finds its file through this child: the MIDI object itself holds no path.
        first.InsertAfter(new TestFileResource("C:\\first.mid"), nullptr);
        second.InsertAfter(new TestFileResource("C:\\second.mid"), nullptr);
    }
    ~SoundManagerOverMciTest() override { delete manager; }

    TestClock clock{1000};
    TestPlayer player;
    TestMci mci;
    TestWaveDevice device;
    TestMixer mixer;
    // Made after the MCI, wave and mixer doubles declared above it, so they are already in place
    // when the manager first reaches for a device or a line.
    VRSSoundReceiver* manager = VRSSoundManagerMaker().MakeSoundManager();
    TestSoundObject first{TestSoundObject::Midi, 6};
    TestSoundObject second{TestSoundObject::Midi, 8};
    TestSoundObject disc{TestSoundObject::CDAudio, 4};
};

TEST_F(SoundManagerOverMciTest, AMidiObjectsPlayTakesItsFileAndTheOldObjectHearsItsEndBeforeTheNewOneItsStart) {
    // One loop is two plays of the double's 5000 ms, hence 10000.
    ASSERT_EQ(manager->PlayMidi(first, 1, 0, VRSWavePlayer::ToTheEnd), 10000);
    ASSERT_EQ(manager->PlayMidi(second, 0, 0, VRSWavePlayer::ToTheEnd), 5000);
    EXPECT_EQ(mci.Count("open sequencer C:\\second.mid"), 1);
    // The first object's device was closed when the second play took over, so just one is open.
    EXPECT_EQ(mci.OpenDevices(), 1);
    EXPECT_EQ(first.received, (std::vector<int32_t>{VRSActionCode::MidiStarted, VRSActionCode::MidiEnded}));
    EXPECT_EQ(second.received, std::vector<int32_t>{VRSActionCode::MidiStarted});
    // A success notice that carries the previous device's number. It may arrive after the new play
    // began and must not end it, so the device number has to be compared with the current one.
    mci.SendNotice(MCI_NOTIFY_SUCCESSFUL, mci.lastDevice - 1);
    PumpMessages();
    EXPECT_EQ(second.received, std::vector<int32_t>{VRSActionCode::MidiStarted}) << "the old play's late end";
    // The end of the device now playing, which does count and reaches the second object.
    mci.EndPlay();
    PumpMessages();
    EXPECT_EQ(second.received, (std::vector<int32_t>{VRSActionCode::MidiStarted, VRSActionCode::MidiEnded}));
    manager->StopAll();
    EXPECT_EQ(mci.OpenDevices(), 0);
}

TEST_F(SoundManagerOverMciTest, AMidiObjectWithoutAFileAndACdPlayThatDoesNotOpenAnswerNothing) {
    TestSoundObject bare(TestSoundObject::Midi, 9);
    // This object has no resource child, so there is no file to open and no start to report.
    EXPECT_EQ(manager->PlayMidi(bare, 0, 0, VRSWavePlayer::ToTheEnd), 0);
    // The CD device refuses to open, and the play has to answer 0 without a notice and without
    // leaving a device open.
    mci.failing = {"open cdaudio"};
    EXPECT_EQ(manager->PlayCDAudio(disc, 0, 0, VRSWavePlayer::ToTheEnd), 0);
    EXPECT_TRUE(bare.received.empty());
    EXPECT_TRUE(disc.received.empty());
    EXPECT_EQ(mci.OpenDevices(), 0);
}

TEST_F(SoundManagerOverMciTest, ACdPlayOfTheFirstTrackTellsItsObject) {
    // Times are minutes, seconds and frames. The first track starts at 0:02 and ends where the
    // second starts, at 1:00, so it lasts 60000 - 2000 = 58000 ms. Playing on to the disc's end at
    // 2:00 would give 118000 instead.
    mci.tracks = {TestMci::Msf(0, 2, 0), TestMci::Msf(1, 0, 0)};
    mci.discEnd = TestMci::Msf(2, 0, 0);
    EXPECT_EQ(manager->PlayCDAudio(disc, 0, 0, VRSWavePlayer::ToTheEnd), 58000);
    EXPECT_EQ(disc.received, std::vector<int32_t>{VRSActionCode::CDAudioStarted});
    manager->StopCDAudio(&disc);
    EXPECT_EQ(disc.received, (std::vector<int32_t>{VRSActionCode::CDAudioStarted, VRSActionCode::CDAudioEnded}));
    EXPECT_EQ(mci.OpenDevices(), 0);
}

// No machine here has a CD drive or a MIDI synthesizer.
TEST(SoundManagerSystemTest, TheApplicationsManagerAnswersNothingForACdPlayHere) {
    TestPlayer player;
    TestMixer mixer;
    // No TestMci is set up here, so the play goes to the system's own MCI and the result depends
    // on the machine that runs the test.
    KTAutoPtr<VRSSoundReceiver> manager(VRSSoundManagerMaker().MakeSoundManager());
    TestSoundObject disc(TestSoundObject::CDAudio, 4);
    EXPECT_EQ(manager->PlayCDAudio(disc, 0, 0, VRSWavePlayer::ToTheEnd), 0);
    EXPECT_TRUE(disc.received.empty());
}
