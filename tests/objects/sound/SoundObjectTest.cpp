/*
 * Checks how wave, MIDI and CD audio objects turn their record into calls on the sound manager,
 * and how they answer the actions sent to them. The manager is a double that writes what it is
 * asked into the player's log, so a test marks the log with Clear, acts, and compares the lines
 * that follow. Stops due later are posted to the player's queue, and the tests advance a clock by
 * hand to see when they arrive. A loop over the kinds makes, shows, leaves and discards each
 * object in turn, because one fixture serves them all.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSActionContext.h"
#include "core/behaviour/VRSSoundObjectAction.h"
#include "core/publication/VRSPage.h"
#include "foundation/KTAutoPtr.h"
#include "objects/sound/VRSPlayerCDAudioObject.h"
#include "objects/sound/VRSPlayerMidiObject.h"
#include "objects/sound/VRSPlayerWaveObject.h"
#include "tests/objects/resources/ResourceObjectTestBase.h"
#include "tests/support/SoundRecordWriter.h"

namespace {

// The order matters: the values index KindNames and the tests' tables of log lines, and they are
// added to 5 to give each kind its own instance number.
enum Kind { Wave, Midi, CDAudio };
constexpr Kind Kinds[] = {Wave, Midi, CDAudio};
// Spelt as the double writes them in its play, fade and stop lines. Its volume line for CD audio
// says only "CD".
const char* const KindNames[] = {"wave", "MIDI", "CD audio"};
constexpr uint32_t End = VRSSoundObject::ToTheEnd;

// The sound objects of page {0,4,1}, shown in view {0,3,1}; the sound
// manager is the logging double, registered for the actions sent to it. A
// wave object's resource child is the stored sound of slot 1.
class SoundObjectTest : public ResourceObjectTestBase {
protected:
    // Actions reach the double by two ways, the player's pointer and its registration as a
    // receiver, so both are set before a test plays anything.
    SoundObjectTest() {
        player.soundManager = &sound;
        sound.Register();
    }

    // Makes an object of the kind and puts it on page 1, which holds it until Discard. Call it
    // before Show, so that the page's beginning reaches the object, and set the other fields of
    // the record before the play that is to use them.
    VRSSoundObject* Make(Kind kind, uint8_t flags = 0, bool withResource = true) {
        const int32_t instance = 5 + int32_t(kind);
        VRSSoundObject* object = nullptr;
        if (kind == Wave)
            object = new VRSPlayerWaveObject(MakeClassCode(2, 0), instance);
        else if (kind == Midi)
            object = new VRSPlayerMidiObject(MakeClassCode(2, 1), instance);
        else
            object = new VRSPlayerCDAudioObject(MakeClassCode(2, 2), instance);
        Record(*object).flags = flags;
        // CD audio gets a MIDI child too; it is there so that the clone test finds a child to copy
        // in every kind.
        const int32_t type = kind == Wave ? VRSResourceManager::WaveSound : VRSResourceManager::Midi;
        if (withResource)
            object->InsertAfter(MakeStoredResource(1, type, 1), nullptr);
        Page(1).InsertAfter(object, nullptr);
        return object;
    }
    // Takes the object off its page and deletes it.
    static void Discard(VRSRecursiveObjectContainer* object) {
        // The false leaves the object alive after it is taken off, so the next line is the only
        // deletion.
        object->GetParent()->Remove(object, false);
        delete object;
    }
    // The record itself, not a copy: what a test writes here is what the next play reads.
    static VRSSoundObject::VRSSoundProperties& Record(VRSSoundObject& object) {
        return *static_cast<VRSSoundObject::VRSSoundProperties*>(object.GetProperties());
    }
    // Sends the object a sound action of that code, as an event would.
    void Send(VRSSoundObject& object, VRSSoundObjectAction& action) {
        // The address comes from the object, so a test fills in only the code, the fade and the
        // volume, and can send the same action twice.
        action.SetReceiverCode(object.GetCode());
        action.SetViewCode(object.GetViewCode());
        action.SetPageCode(object.GetPageCode());
        player.SendAction(action);
    }
    // For actions that are nothing but a code, such as the channel's notices of start and end.
    void SendCode(VRSSoundObject& object, int32_t code) {
        VRSObjectAction action;
        action.SetReceiverCode(object.GetCode());
        action.SetViewCode(object.GetViewCode());
        action.SetPageCode(object.GetPageCode());
        action.SetActionCode(code);
        player.SendAction(action);
    }
    // The queue's ticks for `ms`, 5 ms apart.
    void Run(uint32_t ms) {
        // Rounds up to whole steps: 12 ms run as three ticks, 15 ms in all, and 0 ms as none.
        for (uint32_t t = 0; t < ms; t += 5) {
            clock.Advance(5);
            player.OnTimerTick(clock.Now());
        }
    }
    // Runs for `ms` and gives the time, from now, at which each line that
    // starts with `prefix` reached the log.
    std::vector<uint32_t> TimesOf(const std::string& prefix, uint32_t ms) {
        std::vector<uint32_t> times;
        // Begins at the log's present end, so lines written before the call are not counted,
        // whatever Clear has marked.
        size_t seen = player.log.size();
        for (uint32_t t = 5; t <= ms; t += 5) {
            Run(5);
            // The position carries over from step to step, so each line is looked at once and gets
            // the time of the step that wrote it. A reverse search from position 0 can match only
            // at the start of the line.
            for (; seen < player.log.size(); ++seen)
                if (player.log[seen].rfind(prefix, 0) == 0)
                    times.push_back(t);
        }
        return times;
    }
    bool Logged(const std::string& line) const {
        return std::find(player.log.begin(), player.log.end(), line) != player.log.end();
    }
    // The log since the last Clear.
    TestLog Lines() const { return TestLog(player.log.begin() + cleared, player.log.end()); }
    // Only moves the mark. The log keeps its lines, so a test can still search it from the
    // beginning.
    void Clear() { cleared = player.log.size(); }

    // Writes into the log of the player, which the base class has already built at this point.
    TestSoundManager sound{player.log};
    size_t cleared = 0;
};

// The queue runs posted actions on its 55 ms grid, up to 54 ms early; an
// action posted by a posted one may be early by twice that.
void ExpectNear(const std::vector<uint32_t>& times, std::vector<uint32_t> expected, const char* what,
                uint32_t posts = 1) {
    // The sizes must agree before the loop, which indexes both lists with one counter.
    ASSERT_EQ(times.size(), expected.size()) << what;
    for (size_t i = 0; i < times.size(); ++i) {
        // The slack is added on the left because the times are unsigned: an expected 0 less 55
        // would wrap around. For 7000 and one post, times from 6945 to 7055 pass; for 10000 and
        // two posts, 9890 to 10055.
        EXPECT_GE(times[i] + 55 * posts, expected[i]) << what << " " << i;
        EXPECT_LE(times[i], expected[i] + 55) << what << " " << i;
    }
}

} // namespace

TEST_F(SoundObjectTest, ThePlayOfEachKindTakesItsRecordsRangeOnItsChannel) {
    for (Kind kind : Kinds) {
        VRSSoundObject* object = Make(kind);
        Record(*object).from = 300;
        Record(*object).to = 900;
        Record(*object).loops = 2;
        Record(*object).volume = 70;
        Show(1);
        // Drops what showing the page has logged, so the comparison covers the play alone.
        Clear();
        object->Play();
        const std::string name = KindNames[kind];
        // The volume has to be set before the sound starts. The play line then gives loops, from
        // and to in that order: 2, 300, 900.
        EXPECT_EQ(Lines(), (TestLog{std::string(kind == CDAudio ? "CD" : name) + " volume 70",
                                    "play " + name + " 2 300 900"}))
            << name;
        Leave(1);
        Discard(object);
    }
}

TEST_F(SoundObjectTest, TheFadeOutStopIsPostedItsLengthBeforeTheEndAndTheFinalStopFollowsAtTheEnd) {
    VRSSoundObject* object = Make(Wave);
    Record(*object).fadeOut = 3000;
    // With a fade-out of 3000 the faded stop falls due at 10000 - 3000 = 7000, and the stop it
    // posts in turn at 7000 + 3000 = 10000.
    sound.duration = 10000;
    Show(1);
    object->Play();
    // The run goes 200 ms past the end, so both stops of this play are out before the second play
    // begins.
    const std::vector<uint32_t> fades = TimesOf("fade wave 1 3000 0", 10200);
    ExpectNear(fades, {7000}, "the faded stop");
    Clear();
    object->Play();
    // This is the second play, so its channel number is 2. Its final stop is posted by the faded
    // one, which allows it to be early twice over.
    ExpectNear(TimesOf("stop wave 2", 10200), {10000}, "the final stop", 2);
}

// A 10 s play with a 3 s fade-out, played again: the replay fades 7 s after
// it begins and stops once, at its end. What was posted before it belongs
// to the play it faded: the first play's fade-out (due at 7 s, replayed at
// 5 s), and the final stop of a stop sent with a 3 s fade (due 2 s after a
// replay 1 s later), whether or not anything played when it came.
TEST_F(SoundObjectTest, AReplayIsNotCutShortByTheEarlierPlaysFadeOut) {
    struct Case {
        const char* name;
        bool playsFirst;
        bool sendsStop;
        uint32_t replayAt;
    };
    const Case cases[] = {{"the first play's fade-out", true, false, 5000},
                          {"a sent stop's fade", true, true, 1000},
                          {"a sent stop's fade before any play", false, true, 1000}};
    // The wave entries leave out the play's number, since the replay is the second play in two of
    // the cases and the first in the other.
    const std::string fades[] = {"fade wave", "fade MIDI 3000 0", "fade CD audio 3000 0"};
    const std::string stops[] = {"stop wave", "stop MIDI", "stop CD audio"};
    for (const Case& c : cases) {
        for (Kind kind : Kinds) {
            const std::string what = std::string(c.name) + ", " + KindNames[kind];
            VRSSoundObject* object = Make(kind);
            Record(*object).fadeOut = 3000;
            sound.duration = 10000;
            Show(1);
            if (c.playsFirst)
                object->Play();
            // This stop fades over 3 s and posts its final stop for the end of them. With the
            // replay after 1 s, that stop would fall 2 s into the new play.
            if (c.sendsStop) {
                VRSSoundObjectAction stop;
                stop.SetActionCode(VRSActionCode::Stop);
                stop.SetFade(3000);
                Send(*object, stop);
            }
            Run(c.replayAt);
            // From here on only the replay's lines count.
            Clear();
            object->Play();
            // The list must hold exactly one time, so a fade left over from before the replay
            // fails the test even when the replay's own comes at 7 s.
            ExpectNear(TimesOf(fades[kind], 10200), {7000}, what.c_str());
            // TimesOf has already run the 10200 ms, so this counts the stops of the whole replay:
            // its own at 10 s, and none at 2 s.
            const auto stopped = std::count_if(player.log.begin() + cleared, player.log.end(),
                                               [&](const std::string& line) { return line.rfind(stops[kind], 0) == 0; });
            EXPECT_EQ(stopped, 1) << what;
            // The page is left while the object is still on it, and only then is the object taken
            // off and deleted.
            Leave(1);
            Discard(object);
            sound.playCounter = 0;
        }
    }
}

// d - fade-out would wrap around below 0: the stop falls due at once. A MIDI
// or CD play that did not start (0) gets its stop at once too.
TEST_F(SoundObjectTest, APlayNoLongerThanItsFadeOutGetsItsFadedStopAtOnce) {
    struct Case {
        Kind kind;
        int32_t duration;
        const char* fade;
    };
    // 2000 - 3000 in unsigned 32 bits would be 4294966296 ms, some 49 days away. The CD audio case
    // is the border: 3000 - 3000 = 0, which is due at once as well.
    const Case cases[] = {{Wave, 2000, "fade wave"}, {Midi, 2000, "fade MIDI 3000 0"},
                          {Midi, 0, "fade MIDI 3000 0"}, {CDAudio, 3000, "fade CD audio 3000 0"}};
    for (const Case& c : cases) {
        VRSSoundObject* object = Make(c.kind);
        Record(*object).fadeOut = 3000;
        sound.duration = c.duration;
        Show(1);
        object->Play();
        // The 200 ms leave room for the queue's grid, yet the stop must come within the first 55.
        ExpectNear(TimesOf(c.fade, 200), {0}, c.fade);
        Leave(1);
        Discard(object);
    }
}

// A duration of -1 stands for a play without an end and must be told apart from one shorter than
// its fade-out: -1 - 3000 is below 0 too, but nothing may be posted for it.
TEST_F(SoundObjectTest, APlayWithoutEndPostsNoStop) {
    for (Kind kind : Kinds) {
        VRSSoundObject* object = Make(kind);
        Record(*object).fadeOut = 3000;
        Record(*object).loops = -1;
        sound.duration = -1;
        Show(1);
        object->Play();
        Clear();
        // Longer than the 3 s fade-out, so a stop posted at once or after that fade would show up
        // here.
        Run(5000);
        EXPECT_TRUE(Lines().empty()) << KindNames[kind];
        Leave(1);
        Discard(object);
    }
}

// A wave play that did not start neither fades in nor gets its stop.
TEST_F(SoundObjectTest, AFadeInStartsSilentAndFadesToTheVolumeOfAWavePlayThatStarted) {
    struct Case {
        int32_t duration;
        TestLog lines;
    };
    // The play begins at volume 0, and only a duration other than 0 brings the fade to the
    // record's 80 over its 2000 ms.
    const Case cases[] = {
        {5000, {"wave volume 0", "play wave 0 0 -1", "fade wave 1 2000 80"}},
        {0, {"wave volume 0", "play wave 0 0 -1"}},
    };
    for (const Case& c : cases) {
        VRSSoundObject* object = Make(Wave);
        Record(*object).fadeIn = 2000;
        Record(*object).fadeOut = 1000;
        Record(*object).volume = 80;
        sound.duration = c.duration;
        // Starts the numbering of plays again, so the wave that starts has the number 1 its fade
        // line names.
        sound.playCounter = 0;
        Show(1);
        Clear();
        object->Play();
        // The started play is compared straight after Play. The failed one gets 500 ms first, so
        // that a stop wrongly posted for it would have reached the log.
        Run(c.duration ? 0 : 500);
        EXPECT_EQ(Lines(), c.lines) << c.duration;
        Leave(1);
        Discard(object);
    }
}

TEST_F(SoundObjectTest, AVolumeActionSetsTheChannelAbsolutelyOrRelativeToItsPercent) {
    struct Case {
        Kind kind;
        bool relative;
        int16_t volume;
        std::string fade;
    };
    // A relative change counts from the channel's 80 percent: 80 - 20 = 60. The absolute 30 is
    // used as it stands, whatever the channel has.
    const Case cases[] = {
        {Wave, true, -20, "fade wave 1 500 60"},
        {Midi, true, -20, "fade MIDI 500 60"},
        {CDAudio, true, -20, "fade CD audio 500 60"},
        {Midi, false, 30, "fade MIDI 500 30"},
    };
    for (const Case& c : cases) {
        VRSSoundObject* object = Make(c.kind);
        sound.duration = 5000;
        Show(1);
        object->Play();
        // Set after the play, which sets a volume of its own, so that 80 is what the action finds.
        sound.wavePercent = sound.midiPercent = sound.cdPercent = 80;
        VRSSoundObjectAction volume;
        volume.SetActionCode(VRSActionCode::SetVolume);
        volume.SetVolume(c.volume, c.relative);
        volume.SetFade(500);
        Clear();
        Send(*object, volume);
        EXPECT_EQ(Lines(), TestLog{c.fade}) << c.fade;
        Leave(1);
        Discard(object);
        sound.playCounter = 0;
    }
}

// A stop with a fade fades the channel to silence, then stops it by a copy
// of itself without the fade; without a fade it stops at once.
TEST_F(SoundObjectTest, AStopFadesThenStopsOrStopsAtOnce) {
    const std::string stops[] = {"stop wave 1", "stop MIDI", "stop CD audio"};
    for (Kind kind : Kinds) {
        VRSSoundObject* object = Make(kind);
        // A minute long, so the play's own end cannot put a stop into the 1.2 s looked at.
        sound.duration = 60000;
        Show(1);
        object->Play();
        VRSSoundObjectAction stop;
        stop.SetActionCode(VRSActionCode::Stop);
        stop.SetFade(1000);
        Clear();
        Send(*object, stop);
        // Right after the action there is the fade and no stop; the stop may come only when the
        // second has passed.
        EXPECT_EQ(Lines(), TestLog{std::string("fade ") + (kind == Wave ? "wave 1" : KindNames[kind]) + " 1000 0"});
        ExpectNear(TimesOf(stops[kind], 1200), {1000}, KindNames[kind], 2);
        stop.SetFade(0);
        Clear();
        // Without a fade the line is there before the clock moves. The wave object still names
        // play 1, though that play has been stopped already.
        Send(*object, stop);
        EXPECT_EQ(Lines(), TestLog{stops[kind]});
        Leave(1);
        Discard(object);
        sound.playCounter = 0;
    }
}

// The flags send their actions to the sound manager before the object sets its volume and plays.
// An object may flag its own channel, as the wave object here does, so a stop sent after the play
// would silence the new sound.
TEST_F(SoundObjectTest, TheFlaggedChannelsStopBeforeThePlay) {
    VRSSoundObject* object = Make(Midi, VRSSoundObject::StopsWave);
    Show(1);
    Clear();
    object->Play();
    EXPECT_EQ(Lines(), (TestLog{"received 1100", "MIDI volume 100", "play MIDI 0 0 -1"}));
    Leave(1);
    // The MIDI object stays on the page but adds no lines, since without PlaysAtStart showing the
    // page does not play it.
    object = Make(Wave, VRSSoundObject::StopsWave | VRSSoundObject::StopsMidi | VRSSoundObject::StopsCDAudio);
    Show(1);
    Clear();
    object->Play();
    // Three flags give three actions, 1100 to 1102, in a fixed order, and the play's own two lines
    // come last.
    EXPECT_EQ(Lines(), (TestLog{"received 1100", "received 1101", "received 1102", "wave volume 100",
                                "play wave 0 0 -1"}));
}

// The flag plays at page begin only on a view that is interactive (not one
// that prints the page).
TEST_F(SoundObjectTest, APlayAtStartNeedsAnInteractiveView) {
    for (Kind kind : Kinds) {
        VRSSoundObject* object = Make(kind, VRSSoundObject::PlaysAtStart);
        for (bool interactive : {false, true}) {
            // Set before the page is shown, because the page's beginning is when the object looks
            // at it.
            views[0]->interactive = interactive;
            Clear();
            Show(1);
            // Kept in a variable because Lines returns a new list at each call, and the begin and
            // end below must belong to the same one.
            const TestLog lines = Lines();
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return line.rfind("play ", 0) == 0; }),
                      interactive ? 1 : 0)
                << KindNames[kind] << (interactive ? " interactive" : " printed");
            Leave(1);
        }
        Discard(object);
    }
}

// For a wave object the resource child is the sound itself. Without one, neither the page's
// beginning nor a later Show may reach the manager, even with the flag set.
TEST_F(SoundObjectTest, AWaveObjectWithoutAResourceChildPlaysAndNotifiesNothing) {
    VRSSoundObject* object = Make(Wave, VRSSoundObject::PlaysAtStart, false);
    sound.duration = 5000;
    Show(1);
    object->Show(0);
    // Gives anything posted by the two attempts time to run before the log is searched.
    Run(200);
    EXPECT_FALSE(std::any_of(player.log.begin(), player.log.end(),
                             [](const std::string& line) { return line.rfind("play", 0) == 0; }));
}

TEST_F(SoundObjectTest, ShowingWithTheFlagPlaysAgainAndHidingDoesNotStop) {
    for (Kind kind : Kinds) {
        VRSSoundObject* object = Make(kind, VRSSoundObject::PlaysAtStart);
        sound.duration = 5000;
        Show(1);
        object->Hide(0);
        Clear();
        object->Show(0);
        EXPECT_EQ(Lines().size(), 2u) << KindNames[kind] << ": volume and play";
        EXPECT_EQ(Lines().back().rfind("play ", 0), 0u) << KindNames[kind];
        Leave(1);
        Discard(object);
    }
}

// The stop has to come while the page still holds the object, so in the flagged case its line
// stands before the one for leaving.
TEST_F(SoundObjectTest, APageEndStopsThePlayOnlyWithTheFlag) {
    const std::string stops[] = {"stop wave 1", "stop MIDI", "stop CD audio"};
    for (Kind kind : Kinds) {
        for (bool flagged : {false, true}) {
            VRSSoundObject* object = Make(kind, flagged ? VRSSoundObject::StopsAtPageEnd : 0);
            sound.duration = 5000;
            // The wave kind plays twice in this test, with the flag off and on; starting the
            // numbering again makes each of them play 1.
            sound.playCounter = 0;
            Show(1);
            object->Play();
            Clear();
            Leave(1);
            // The page's code comes first, then the view's.
            const std::string left = "leave 0.4.1 0.3.1";
            EXPECT_EQ(Lines(), (flagged ? TestLog{stops[kind], left} : TestLog{left})) << KindNames[kind];
            Discard(object);
        }
    }
}

// The channel's notices become the broadcasts of the start and the end of
// the object's playback, to every object of the pages shown.
TEST_F(SoundObjectTest, TheChannelsNoticesBecomeTheBroadcastsOfStartAndEnd) {
    const int32_t started[] = {VRSActionCode::WaveStarted, VRSActionCode::MidiStarted, VRSActionCode::CDAudioStarted};
    for (Kind kind : Kinds) {
        VRSSoundObject* object = Make(kind);
        // Stands on the same page as the sound object and keeps the codes it receives in order of
        // arrival.
        auto* listener = new TestReceiver({1, 40, 1}, views[0]->GetCode(), Page(1).GetCode());
        Page(1).InsertAfter(listener, nullptr);
        Show(1);
        // The broadcast goes to the pages a view shows, so the view has to show this one before
        // the notices are sent.
        views[0]->Show(&Page(1));
        SendCode(*object, started[kind]);
        // The code of each channel's end notice is one above its start notice.
        SendCode(*object, started[kind] + 1);
        // The start notice of another channel: MIDI's for wave, CD audio's for MIDI, and, by the
        // remainder, wave's for CD audio. The object must not broadcast it, so the listener ends
        // with two codes, not three.
        SendCode(*object, started[(int(kind) + 1) % 3]);
        EXPECT_EQ(listener->received, (std::vector<int32_t>{VRSActionCode::ObjectStarted, VRSActionCode::ObjectEnded}))
            << KindNames[kind];
        Leave(1);
        Discard(listener);
        Discard(object);
    }
}

TEST_F(SoundObjectTest, PauseAndResumeAreTakenWithoutEffectByWaveAndMidi) {
    for (Kind kind : Kinds) {
        VRSSoundObject* object = Make(kind);
        Show(1);
        for (int32_t code : {VRSActionCode::Pause, VRSActionCode::Resume}) {
            VRSObjectAction action;
            action.SetActionCode(code);
            VRSActionContext context(player, action);
            Clear();
            // Handed to the object directly, because the answer is what counts: wave and MIDI take
            // the action and do nothing, while CD audio does not take it. No address is needed
            // this way.
            EXPECT_EQ(object->ReceiveAction(action, context), kind != CDAudio) << KindNames[kind] << " " << code;
            EXPECT_TRUE(Lines().empty());
        }
        Leave(1);
        Discard(object);
    }
}

TEST_F(SoundObjectTest, ACloneCopiesTheRecordAndTheChildren) {
    for (Kind kind : Kinds) {
        // All eight flag bits are set, so the copy shows which of them are carried over: 0x3F
        // stays and 0x40 and 0x80 are dropped.
        VRSSoundObject* object = Make(kind, 0xFF);
        VRSSoundObject::VRSSoundProperties& record = Record(*object);
        record.loops = 3;
        record.from = 10;
        record.to = 20;
        record.volume = 40;
        record.fadeIn = 50;
        record.fadeOut = 60;
        KTAutoPtr<VRSObject> copy(object->Clone());
        // The cast to a reference throws if the copy is not a sound object, and the record stays
        // valid only as long as the copy lives.
        const auto& copied = dynamic_cast<VRSSoundObject&>(*copy).GetSoundProperties();
        EXPECT_EQ(copied.flags, VRSSoundObject::CopiedFlags) << "bits 0x01 to 0x20";
        EXPECT_EQ(copied.loops, 3);
        EXPECT_EQ(copied.from, 10u);
        EXPECT_EQ(copied.to, 20u);
        EXPECT_EQ(copied.volume, 40);
        EXPECT_EQ(copied.fadeIn, 50u);
        EXPECT_EQ(copied.fadeOut, 60u);
        EXPECT_NE(copy->GetResourceAt(0), nullptr) << KindNames[kind];
        Discard(object);
    }
}

// Flags and loops are in every record; a record that ends before one of the
// others gives it its missing value.
TEST(SoundRecord, FlagsAndLoopsAreRequiredAndTheOtherFieldsTakeTheirMissingValues) {
    // Every value differs from the one a missing field takes, so a field that was read cannot be
    // mistaken for one that was filled in.
    SoundFields stored;
    stored.flags = 0x22;
    stored.loops = -1;
    stored.from = 1500;
    stored.to = 4000;
    stored.volume = 55;
    stored.fadeIn = 700;
    stored.fadeOut = 900;
    struct Case {
        int storedFields;
        bool reads;
        uint32_t from, to;
        int16_t volume;
        uint32_t fadeIn, fadeOut;
    };
    // The first number says how many fields are stored, counted from the front: flags, loops,
    // from, to, volume, fade-in, fade-out. With 4 the record ends after to, so the volume becomes
    // 100 and both fades 0; with 2 the range becomes 0 to the end. With 1 the loops are missing
    // and the reading fails.
    const Case cases[] = {
        {7, true, 1500, 4000, 55, 700, 900}, {6, true, 1500, 4000, 55, 700, 0}, {4, true, 1500, 4000, 100, 0, 0},
        {2, true, 0, End, 100, 0, 0},        {1, false, 0, End, 100, 0, 0},      {0, false, 0, End, 100, 0, 0},
    };
    for (const Case& c : cases) {
        stored.storedFields = c.storedFields;
        // A new record for each case, so that a value read for a longer one cannot stand in for a
        // missing field.
        VRSSoundObject::VRSSoundProperties record;
        EXPECT_EQ(ReadSoundRecord(stored, record), c.reads) << c.storedFields;
        // After a failed reading the fields are not looked at, so the values in the last two rows
        // are never compared.
        if (!c.reads)
            continue;
        EXPECT_EQ(record.flags, 0x22) << c.storedFields;
        EXPECT_EQ(record.loops, -1) << c.storedFields;
        EXPECT_EQ(record.from, c.from) << c.storedFields;
        EXPECT_EQ(record.to, c.to) << c.storedFields;
        EXPECT_EQ(record.volume, c.volume) << c.storedFields;
        EXPECT_EQ(record.fadeIn, c.fadeIn) << c.storedFields;
        EXPECT_EQ(record.fadeOut, c.fadeOut) << c.storedFields;
    }
}
