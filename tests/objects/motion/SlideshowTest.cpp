/*
 * Drives a slideshow object through actions and simulated time, and checks which slide it is on,
 * whether it runs, which notices it broadcasts and what it paints. The base fixture writes a
 * record, reads it back into a slideshow and inserts that into a test view. Time moves only when a
 * test advances the clock, and a tick then lets the player deliver what is due, while actions go
 * straight to the object. The player also supplies effects that finish only on demand and keeps
 * the logs that the tests compare. Derived fixtures add stored pictures to draw, or a folder of
 * files to match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSActionContext.h"
#include "core/behaviour/VRSFrameStreamObjectAction.h"
#include "core/tree/VRSObjectFlags.h"
#include "foundation/VRSShuffleSequence.h"
#include "objects/motion/VRSPlayerSlideshow.h"
#include "presentation/effects/VRSFX.h"
#include "presentation/effects/VRSFXManager.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/HotSpotRecordWriter.h"
#include "tests/support/ResourceWriter.h"
#include "tests/support/ScopedSeedClock.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestObjectView.h"
#include "tests/support/TestPublication.h"
#include "tests/support/TestResources.h"

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
// A slide's time in the tests: a whole number of the timer's grid points.
constexpr uint32_t SlideTime = 1100;
// Wait moves the clock by this step, so SlideTime is 1100 / 55 = 20 ticks. A time that is no
// multiple of it would end between two ticks and be noticed only at the later one.
constexpr uint32_t Grid = 55;

// An effect that runs until the test ends it; one that the view runs
// modally records that it ran.
class HeldFX : public VRSFX {
public:
    // Keeps a reference to the log, not a copy, so the log has to outlive the effect.
    HeldFX(std::vector<std::string>& log, bool modal) : log(log), modal(modal) {}
    // Does nothing with the time it is given, so no amount of waiting finishes the effect; only
    // End does.
    void OnUpdate(uint32_t&) override {}
    void Draw(const VRSRect&, const VRSRect&) override {}
    // Logs before the base class starts, which puts this entry after the factory's "made from"
    // entry. An effect run modally logs "modal run" instead, so the log tells which of the two
    // ways was taken.
    void Start(bool reverse) override {
        log.push_back("stepped start");
        VRSFX::Start(reverse);
    }
    // Modal running is offered for an object's own effect but not for a page's, even when the
    // effect was made as "Modal".
    bool SupportsModal(bool page) const override { return modal && !page; }
    void RunModal(const VRSRect&, bool, bool) override { log.push_back("modal run"); }
    void End() { SetDone(); }

private:
    std::vector<std::string>& log;
    bool modal;
};

// The player with the effects "Held" (stepped) and "Modal" (run by the
// view when the object blocks), which keeps the notices it broadcasts.
class SlideshowPlayer : public TestResourcePlayer {
public:
    // Both names share one factory, and the captured flag tells them apart. The factory also
    // captures this player, so the player must stay where it is for as long as its effects can be
    // made.
    SlideshowPlayer() {
        for (const char* name : {"Held", "Modal"})
            effects.Register(name, name,
                             [this, modal = std::string(name) == "Modal"](const VRSFXParams&, VRSBitmapObjectSurface*,
                                                                         VRSBitmapObjectSurface* oldImage,
                                                                         VRSDrawingSurface*) {
                                 // The old image is null when there is no earlier slide to start
                                 // from, and the entry then reads "made from the view".
                                 log.push_back(oldImage ? "made from the old slide" : "made from the view");
                                 auto made = std::make_unique<HeldFX>(log, modal);
                                 // A bare pointer to the newest effect, taken before ownership
                                 // passes to the caller. Once a second effect is made the first
                                 // can no longer be ended from a test, and the pointer dangles
                                 // when the owner drops the effect.
                                 last = made.get();
                                 return std::unique_ptr<VRSFX>(std::move(made));
                             });
    }
    VRSFXManager* GetFXManager() override { return &effects; }
    // Records the code first and then lets the base class broadcast as usual, so keeping the
    // notice does not change the result.
    bool BroadcastAction(const VRSObjectAction& action) override {
        notices.push_back(action.GetActionCode());
        return TestResourcePlayer::BroadcastAction(action);
    }

    VRSFXManager effects;
    std::vector<std::string> log;
    std::vector<int32_t> notices;
    HeldFX* last = nullptr;
};

// Builds a record whose slide i has the resource code (4, 1, i + 1), which AddColours relies on
// when it writes children 1 to 3. Flag 1 makes the show start with its page, 0x2 shuffles it and
// 0x4 selects pattern mode. With flags 0 the show stands on its first slide until an action comes.
SlideshowFields Slides(int32_t count, int16_t loops, int16_t flags = 1) {
    SlideshowFields fields;
    fields.hotSpot.graphical.right = 20, fields.hotSpot.graphical.bottom = 10;
    fields.hotSpot.graphical.blockingTransitions = 0;
    // Counts the passes after the first: 0 ends the show after one pass, 1 after two, and -1 lets
    // it go round without end.
    fields.loops = loops;
    fields.showFlags = flags;
    for (int32_t i = 0; i < count; ++i)
        fields.slides.push_back({SlideTime, {4, 1, i + 1}, {}});
    return fields;
}

class SlideshowTest : public ::testing::Test {
protected:
    SlideshowTest() { RegisterPlayerClasses(); }

    // The slideshow of the record, with the children the callback writes,
    // on the view's page.
    VRSPlayerSlideshow* Add(const SlideshowFields& fields, const std::function<void(FolderWriter&)>& children = {},
                            int32_t instance = 1) {
        // The record is written and read back rather than set on the object, so each test using
        // Add also goes through the reading code.
        PublicationWriter writer;
        FolderWriter& folder = writer.Slot(0).Object(1, 8, instance);
        WriteSlideshowRecord(folder, fields);
        if (children)
            children(folder);
        TestPublication publication(writer);
        publication.Open(SlotKey(0));
        // Owned here until it is in the view: if Read throws, as the test of bad slide counts
        // expects, the object is freed and the view has never seen it.
        auto object = std::make_unique<VRSPlayerSlideshow>(MakeClassCode(1, 8), instance);
        object->Read(publication.File());
        // Reading alone does not place the object for these tests; its current rect is set from
        // the design rect before the view gets it.
        object->SetRect(object->GetDesignRect());
        view.instance.InsertAfter(object.get(), nullptr);
        // Gives up ownership only after the insertion. Callers hold a plain pointer, and one that
        // wants to delete the show itself must first remove it from the view, as the step machine
        // test does.
        return object.release();
    }

    // The page begins on the view and is shown.
    void Show(VRSSlideshow& show) {
        // The order matters: the view is up before the page begins, and the closing tick delivers
        // what is due at the present time without moving the clock. A show with flag 1 has
        // therefore sent its 700 by the time this returns.
        view.Show();
        show.PageShown();
        Tick();
    }

    void Tick() { player.OnTimerTick(clock.Now()); }
    // Time goes on, the timer ticking at each grid point.
    void Wait(uint32_t milliseconds) {
        // Rounds up to whole grid steps: 0 gives no tick at all, 550 gives ten, and 54 would still
        // advance the clock by 55.
        for (uint32_t waited = 0; waited < milliseconds; waited += Grid) {
            // The clock moves before the tick, so a step due exactly at the new grid point is
            // delivered in this round.
            clock.Advance(Grid);
            Tick();
        }
    }
    // Calls the show directly instead of posting to the queue, so the action has taken effect on
    // return and no tick is needed. The slide index is set for each code, though only 209 and 210
    // make use of it in these tests.
    void Send(VRSSlideshow& show, int32_t code, int32_t slide = 0) {
        VRSFrameStreamObjectAction action;
        action.SetActionCode(code);
        action.SetReceiverCode(show.GetCode());
        action.SetSlideIndex(slide);
        VRSActionContext context(player, &view);
        show.ReceiveAction(action, context);
    }
    // Joins the codes with spaces, as in "700 701", and empties the list, so each call reports
    // just what came since the previous one.
    std::string Notices() {
        std::string text;
        for (int32_t notice : player.notices) {
            if (!text.empty())
                text += ' ';
            text += std::to_string(notice);
        }
        player.notices.clear();
        return text;
    }

    // The members are destroyed in reverse order: the view goes first, with the objects still in
    // it, while the player and the clock exist.
    TestClock clock{0};
    SlideshowPlayer player;
    TestObjectView view{{.page = {0, 0, 40, 30}}};
};

// The step machine: what the show does on actions and as time goes on.
enum Move { Elapse, Act, EndEffect };

// One move and the state expected right after it. Elapse with 0 lets no tick pass and so checks
// what Show left behind; EndEffect uses neither value nor slide.
struct Row {
    Move move;
    int32_t value; // Elapse: milliseconds; Act: the action code
    int32_t slide; // Act: the slide of 209 and 210
    // Then:
    int32_t shows; // the slide; in a shuffled show, its position in the order
    bool running;
    const char* notices;
};

// The rows run in order on one show, each going on from the state the previous one left. Going
// back from the first slide uses up a pass: with three slides and loops 1, Previous leads from 0
// to 2, but after FirstSlide a second Previous stays on 0.
struct MachineCase {
    const char* name;
    SlideshowFields fields;
    std::vector<Row> rows;
};

// Works on its own copy of the fields and needs a slide index within the list. With the effect on
// slide 1, that slide stays on through three more slide times; once the effect ends, the next grid
// step brings slide 2, which then gets its full 1100 ms.
SlideshowFields WithEffectOn(SlideshowFields fields, size_t slide) {
    fields.slides[slide].effect = "Held";
    return fields;
}

// Gives all slides the same time. 0 and 54 behave alike, since the next tick is the first chance
// to step.
SlideshowFields WithTimesOf(SlideshowFields fields, uint32_t time) {
    for (auto& slide : fields.slides)
        slide.time = time;
    return fields;
}

// The cases about one chain of steps check that a new step replaces the pending one. Slide 0 is
// left by an action at 550 ms; were its old step still alive, it would fall due 550 ms later and
// move the show again within the next 1045 ms, where the rows expect no change. Starting sends 700
// and stopping 701, whereas pausing and resuming send neither, and Play on a running show changes
// nothing.
const MachineCase MachineCases[] = {
    // A slide of no time stays until the next grid point, as one of a time
    // shorter than the grid does.
    {"SlideTimesOfZeroShowEachSlideForAGridStep",
     WithTimesOf(Slides(3, 0), 0),
     {{Elapse, 0, 0, 0, true, "700"},
      {Elapse, Grid, 0, 1, true, ""},
      {Elapse, Grid, 0, 2, true, ""},
      {Elapse, Grid, 0, 2, false, "701"}}},
    {"SlideTimesShorterThanTheGridShowEachSlideForAGridStep",
     WithTimesOf(Slides(3, 0), Grid - 1),
     {{Elapse, 0, 0, 0, true, "700"},
      {Elapse, Grid, 0, 1, true, ""},
      {Elapse, Grid, 0, 2, true, ""},
      {Elapse, Grid, 0, 2, false, "701"}}},
    {"EndlessSlideTimesOfZeroGoRoundAGridStepASlide",
     WithTimesOf(Slides(3, -1), 0),
     {{Elapse, 0, 0, 0, true, "700"}, {Elapse, 3 * Grid, 0, 0, true, ""}, {Elapse, Grid, 0, 1, true, ""}}},
    {"ThreeSlidesOnceStopOnTheLastAndTellThePage",
     Slides(3, 0),
     {{Elapse, 0, 0, 0, true, "700"},
      {Elapse, SlideTime - Grid, 0, 0, true, ""},
      {Elapse, Grid, 0, 1, true, ""},
      {Elapse, SlideTime, 0, 2, true, ""},
      {Elapse, SlideTime, 0, 2, false, "701"},
      {Elapse, 3 * SlideTime, 0, 2, false, ""}}},
    {"WithoutEndNeverStops",
     Slides(3, -1),
     {{Elapse, 3 * SlideTime, 0, 0, true, "700"}, {Elapse, 10 * SlideTime, 0, 1, true, ""}}},
    {"TwoPassesShowEverySlideTwice",
     Slides(2, 1),
     {{Elapse, 3 * SlideTime, 0, 1, true, "700"}, {Elapse, SlideTime, 0, 1, false, "701"}}},
    {"PreviousFromTheFirstGoesToTheLastWhilePassesRemain",
     Slides(3, -1, 0),
     {{Act, VRSActionCode::PreviousSlide, 0, 2, false, ""}, {Act, VRSActionCode::PreviousSlide, 0, 1, false, ""}}},
    {"PreviousFromTheFirstStaysWithoutPassesLeft",
     Slides(3, 0, 0),
     {{Act, VRSActionCode::PreviousSlide, 0, 0, false, ""},
      {Act, VRSActionCode::NextSlide, 0, 1, false, ""},
      {Act, VRSActionCode::NextSlide, 0, 2, false, ""},
      {Act, VRSActionCode::NextSlide, 0, 2, false, ""}}},
    {"PreviousCountsThePassOnceAPassIsLeft",
     Slides(3, 1, 0),
     {{Act, VRSActionCode::PreviousSlide, 0, 2, false, ""}, {Act, VRSActionCode::FirstSlide, 0, 0, false, ""},
      {Act, VRSActionCode::PreviousSlide, 0, 0, false, ""}}},
    {"NextWhileRunningShowsTheNextSlideAndRestartsItsTime",
     Slides(3, -1),
     {{Elapse, SlideTime / 2, 0, 0, true, "700"},
      {Act, VRSActionCode::NextSlide, 0, 1, true, ""},
      {Elapse, SlideTime - Grid, 0, 1, true, ""},
      {Elapse, Grid, 0, 2, true, ""}}},
    {"TwoQuickNextsLeaveOneChainOfSteps",
     Slides(3, -1),
     {{Elapse, SlideTime / 2, 0, 0, true, "700"},
      {Act, VRSActionCode::NextSlide, 0, 1, true, ""},
      {Act, VRSActionCode::NextSlide, 0, 2, true, ""},
      {Elapse, SlideTime - Grid, 0, 2, true, ""},
      {Elapse, Grid, 0, 0, true, ""},
      {Elapse, SlideTime - Grid, 0, 0, true, ""},
      {Elapse, Grid, 0, 1, true, ""}}},
    {"PauseThenResumeLeaveOneChainOfSteps",
     Slides(3, -1),
     {{Elapse, SlideTime / 2, 0, 0, true, "700"},
      {Act, VRSActionCode::Pause, 0, 0, false, ""},
      {Elapse, SlideTime, 0, 0, false, ""},
      {Act, VRSActionCode::Resume, 0, 0, true, ""},
      {Elapse, SlideTime - Grid, 0, 0, true, ""},
      {Elapse, Grid, 0, 1, true, ""},
      {Elapse, SlideTime - Grid, 0, 1, true, ""},
      {Elapse, Grid, 0, 2, true, ""}}},
    {"StopThenStartLeaveOneChainOfSteps",
     Slides(3, -1),
     {{Elapse, SlideTime / 2, 0, 0, true, "700"},
      {Act, VRSActionCode::Stop, 0, 0, false, "701"},
      {Act, VRSActionCode::Play, 0, 0, true, "700"},
      {Elapse, SlideTime - Grid, 0, 0, true, ""},
      {Elapse, Grid, 0, 1, true, ""},
      {Act, VRSActionCode::Play, 0, 1, true, ""}}},
    {"FirstLastAndGivenSlides",
     Slides(3, 0, 0),
     {{Act, VRSActionCode::LastSlide, 0, 2, false, ""},
      {Act, VRSActionCode::FirstSlide, 0, 0, false, ""},
      {Act, VRSActionCode::ShowSlide, 1, 1, false, ""},
      {Act, VRSActionCode::ShowSlide, 3, 1, false, ""},
      {Act, VRSActionCode::ShowSlide, -1, 1, false, ""},
      {Act, VRSActionCode::PlayFromSlide, 7, 0, true, ""},
      {Elapse, SlideTime, 0, 1, true, ""},
      {Act, VRSActionCode::PlayFromSlide, 0, 1, true, ""}}},
    {"AStepWaitsForARunningEffectInShortSteps",
     WithEffectOn(Slides(3, -1), 1),
     {{Elapse, SlideTime, 0, 1, true, "700"},
      {Elapse, 3 * SlideTime, 0, 1, true, ""},
      {EndEffect, 0, 0, 1, true, ""},
      {Elapse, Grid, 0, 2, true, ""},
      {Elapse, SlideTime - Grid, 0, 2, true, ""},
      {Elapse, Grid, 0, 0, true, ""}}},
    {"ARestartedShowRunsAllItsPassesAgain",
     Slides(2, 1),
     {{Elapse, 2 * SlideTime, 0, 0, true, "700"},
      {Act, VRSActionCode::Stop, 0, 0, false, "701"},
      {Act, VRSActionCode::Play, 0, 0, true, "700"},
      {Elapse, 3 * SlideTime, 0, 1, true, ""},
      {Elapse, SlideTime, 0, 1, false, "701"}}},
    {"ShuffledOnceStopsAtTheEndOfTheOrder",
     Slides(3, 0, 0x3),
     {{Elapse, 0, 0, 0, true, "700"},
      {Elapse, SlideTime, 0, 1, true, ""},
      {Elapse, SlideTime, 0, 2, true, ""},
      {Elapse, SlideTime, 0, 2, false, "701"}}},
    {"ShuffledTwiceCountsAPassAtTheEndOfEachOrder",
     Slides(2, 1, 0x3),
     {{Elapse, 2 * SlideTime, 0, 0, true, "700"},
      {Elapse, SlideTime, 0, 1, true, ""},
      {Elapse, SlideTime, 0, 1, false, "701"}}},
    {"ShuffledPreviousFromTheFirstWrapsToANewOrderWhilePassesRemain",
     Slides(3, -1, 0x2),
     {{Act, VRSActionCode::PreviousSlide, 0, 2, false, ""},
      {Act, VRSActionCode::PreviousSlide, 0, 1, false, ""},
      {Act, VRSActionCode::NextSlide, 0, 2, false, ""},
      {Act, VRSActionCode::NextSlide, 0, 0, false, ""}}},
    {"ShuffledPreviousFromTheFirstStaysWithoutPassesLeft",
     Slides(3, 0, 0x2),
     {{Act, VRSActionCode::PreviousSlide, 0, 0, false, ""},
      {Act, VRSActionCode::NextSlide, 0, 1, false, ""},
      {Act, VRSActionCode::NextSlide, 0, 2, false, ""},
      {Act, VRSActionCode::NextSlide, 0, 2, false, ""}}},
};

// Runs the table on one player, view and clock. The time is not set back between cases, so the
// rows depend on elapsed time only.
TEST_F(SlideshowTest, StepsThroughItsSlidesOnActionsAndInTime) {
    // Each case's show has a code of its own: steps that an earlier show
    // left pending never reach it.
    int32_t instance = 1;
    for (const MachineCase& c : MachineCases) {
        SCOPED_TRACE(c.name);
        VRSPlayerSlideshow* show = Add(c.fields, {}, instance++);
        Show(*show);
        int row = 0;
        for (const Row& r : c.rows) {
            if (r.move == Elapse)
                Wait(uint32_t(r.value));
            else if (r.move == Act)
                Send(*show, r.value, r.slide);
            else if (player.last)
                player.last->End();
            // The order of a shuffled show is not known beforehand, so the row gives the position
            // in it. The second check ties that position to the slide actually shown.
            if (c.fields.showFlags & VRSSlideshow::VRSSlideshowProperties::RandomOrder) {
                EXPECT_EQ(show->GetOrder().GetPosition(), r.shows) << "row " << row;
                EXPECT_EQ(show->GetCurrentSlide(), show->GetOrder().Current()) << "row " << row;
            } else {
                EXPECT_EQ(show->GetCurrentSlide(), r.shows) << "row " << row;
            }
            EXPECT_EQ(show->IsRunning(), r.running) << "row " << row;
            // Compared on each row, also where nothing is expected: an unexpected notice fails the
            // row that caused it instead of spilling into the next.
            EXPECT_EQ(Notices(), r.notices) << "row " << row;
            ++row;
        }
        // The page ends before the show is taken out, and the show is taken out before it is
        // deleted, so the view is not left with a pointer to a deleted object.
        view.instance.Deactivate();
        view.instance.Remove(show, false);
        delete show;
        // The pointer may refer to an effect of the show just deleted. Cleared, it makes an
        // EndEffect row do nothing until the next case has made an effect of its own.
        player.last = nullptr;
    }
}

// The record asks for an endless show that starts by itself, yet with no slides it must neither
// run nor send a notice. The time that passes after each action would bring out a step that was
// wrongly queued, and the final Present checks that painting copes with an empty list.
TEST_F(SlideshowTest, AShowWithoutSlidesDoesNothingOnEveryAction) {
    VRSPlayerSlideshow* show = Add(Slides(0, -1));
    Show(*show);
    for (int32_t code : {200, 201, 202, 203, 205, 206, 207, 208, 209, 210, 400}) {
        Send(*show, code, 0);
        Wait(SlideTime);
        EXPECT_EQ(show->GetCurrentSlide(), 0) << code;
        EXPECT_FALSE(show->IsRunning()) << code;
    }
    EXPECT_EQ(Notices(), "");
    EXPECT_EQ(show->GetFlags() & VRSObjectFlags::NotOpaque, VRSObjectFlags::NotOpaque);
    EXPECT_FALSE(show->GetFlags() & VRSObjectFlags::HasEffect);
    view.Present();
}

// The qualified Hide call skips the slideshow's own override, which would stop the show at once.
// It is therefore still running when its step arrives, and that step has to clear the running
// state: otherwise Play would take the show for running and do nothing, and no step would ever
// follow.
TEST_F(SlideshowTest, AStepThatFindsTheShowHiddenStopsItSoThatItCanStartAgain) {
    VRSPlayerSlideshow* show = Add(Slides(3, -1));
    Show(*show);
    EXPECT_EQ(Notices(), "700");
    // Hidden as a parent hides it, then shown again, with the step pending.
    show->VRSGraphicalObject::Hide(0);
    Wait(SlideTime);
    EXPECT_FALSE(show->IsRunning());
    show->VRSGraphicalObject::Show(0);
    Send(*show, VRSActionCode::Play);
    EXPECT_TRUE(show->IsRunning());
    Wait(SlideTime);
    EXPECT_EQ(show->GetCurrentSlide(), 1);
}

// Here the slideshow's own Hide is called. It stops the show immediately, sends no 701, and the
// step already pending changes nothing when its time comes.
TEST_F(SlideshowTest, AHideStopsWithoutTellingThePage) {
    VRSPlayerSlideshow* show = Add(Slides(3, -1));
    Show(*show);
    EXPECT_EQ(Notices(), "700");
    show->Hide(0);
    EXPECT_FALSE(show->IsRunning());
    Wait(2 * SlideTime);
    EXPECT_EQ(show->GetCurrentSlide(), 0);
    EXPECT_EQ(Notices(), "");
}

// The show does not run by itself, and no effect is made for slide 0 when the page begins. The
// second NextSlide comes while the first effect is unfinished: unlike a timed step, an action does
// not wait for it but makes the next effect at once.
TEST_F(SlideshowTest, ASlideComesInFromTheViewFirstAndFromTheOldSlideAfter) {
    SlideshowFields fields = Slides(3, -1, 0);
    for (SlideFields& slide : fields.slides)
        slide.effect = "Held";
    VRSPlayerSlideshow* show = Add(fields);
    Show(*show);
    EXPECT_TRUE(show->GetFlags() & VRSObjectFlags::HasEffect);
    Send(*show, VRSActionCode::NextSlide);
    Send(*show, VRSActionCode::NextSlide);
    EXPECT_EQ(player.log, (std::vector<std::string>{"made from the old slide", "stepped start",
                                                    "made from the old slide", "stepped start"}));
}

// A show of one slide, once, ends on the slide it started on: entered
// without a move since the page began, the slide comes in over what the
// view shows.
TEST_F(SlideshowTest, AFirstEntryComesInFromWhatTheViewShows) {
    // With loops 0 the single step at 1100 ms ends the show and enters slide 0 again. The shown
    // slide is -1 until then, so there is no old image to hand to the effect.
    SlideshowFields fields = Slides(1, 0);
    fields.slides[0].effect = "Held";
    VRSPlayerSlideshow* show = Add(fields);
    Show(*show);
    EXPECT_EQ(show->GetShownSlide(), -1);
    Wait(SlideTime);
    EXPECT_EQ(show->GetShownSlide(), 0);
    EXPECT_EQ(player.log, (std::vector<std::string>{"made from the view", "stepped start"}));
    EXPECT_EQ(Notices(), "700 701");
}

// Checks that the effect is run modally and not started in steps, and that the slide already
// counts as shown when the action returns.
TEST_F(SlideshowTest, ABlockingEffectRunsInTheViewsLoop) {
    SlideshowFields fields = Slides(2, -1, 0);
    fields.hotSpot.graphical.blockingTransitions = 1;
    fields.slides[1].effect = "Modal";
    VRSPlayerSlideshow* show = Add(fields);
    Show(*show);
    Send(*show, VRSActionCode::NextSlide);
    EXPECT_EQ(player.log, (std::vector<std::string>{"made from the view", "modal run"}));
    EXPECT_EQ(show->GetShownSlide(), 1);
}

// Flags, loops, times, codes and effects have to survive both reading and cloning. Only the second
// slide has an effect, so an empty entry is checked beside a filled one.
TEST_F(SlideshowTest, ReadsItsRecordAndCopiesIt) {
    SlideshowFields fields = Slides(2, 3, 0x6);
    fields.slides[0].time = 700;
    fields.slides[1].resource = {4, 0, 9};
    fields.slides[1].effect = FadeTransition(300, 4, 0);
    VRSPlayerSlideshow* show = Add(fields);
    std::unique_ptr<VRSObject> copy(show->Clone());
    // The casts give both pointers one type, which the braced list needs. The same checks then
    // apply to the original and to its copy.
    for (const VRSSlideshow* read : {static_cast<VRSSlideshow*>(show), static_cast<VRSSlideshow*>(copy.get())}) {
        const VRSSlideshow::VRSSlideshowProperties& record = read->GetSlideshowProperties();
        EXPECT_EQ(record.showFlags, 0x6);
        EXPECT_EQ(record.loops, 3);
        EXPECT_EQ(record.slideCountStored, 2);
        EXPECT_EQ(record.slideTimes, (std::vector<uint32_t>{700, SlideTime}));
        EXPECT_EQ(record.slides, (std::vector<VRSObjectCode>{{4, 1, 1}, {4, 0, 9}}));
        ASSERT_EQ(record.slideEffects.size(), 2u);
        EXPECT_TRUE(record.slideEffects[0].IsNone());
        EXPECT_STREQ(record.slideEffects[1].GetName().CStr(), "Fade");
        EXPECT_NE(record.slideEffects[1].GetProperties(), nullptr);
        EXPECT_EQ(record.blockingTransitions, false);
    }
    // Equal contents are not enough: the copy must hold a record of its own, or a change to one
    // show would alter the other.
    EXPECT_NE(copy->GetProperties(), show->GetProperties());
}

// Two slides are written while the count claims -1 or 3, one below zero and one more than there
// are entries. In both cases Add must throw.
TEST_F(SlideshowTest, ARecordWithANegativeOrOverlongSlideCountIsRefused) {
    for (int16_t count : {int16_t(-1), int16_t(3)}) {
        SlideshowFields fields = Slides(2, 0);
        fields.count = count;
        EXPECT_ANY_THROW(Add(fields)) << count;
    }
}

// Stored pictures, one slot a colour.
std::vector<uint8_t> ColourSlots() {
    // Slot i + 1 holds the picture for slide i, which is the numbering that AddColours writes into
    // its children.
    PublicationWriter pub;
    ResourceSlot(pub, 1, SolidDib(4, 4, Red));
    ResourceSlot(pub, 2, SolidDib(4, 4, Green));
    ResourceSlot(pub, 3, SolidDib(4, 4, Blue));
    return pub.Build();
}

// A show of the red, green and blue stored pictures, stretched over its rect.
class SlideshowDrawingTest : public SlideshowTest {
protected:
    SlideshowDrawingTest() : slots(ColourSlots()) {
        player.UsePublication(slots.Path());
        player.InstallResourceManager(100000);
    }

    // Slide i names child (4, 1, i + 1), and that child names the stored picture in the slot of
    // the same number, so slides 0, 1 and 2 are red, green and blue. Keeping the aspect is
    // switched off because a square picture would otherwise not fill a rect of 20 by 10.
    VRSPlayerSlideshow* AddColours(SlideshowFields fields) {
        fields.hotSpot.graphical.keepAspect = 0;
        return Add(fields, [](FolderWriter& folder) {
            for (int32_t slot = 1; slot <= 3; ++slot)
                folder.Object(4, 1, slot).Data().I32(slot).U8(VRSResourceManager::PictureFile);
        });
    }
    // Paints first, so the pixel reflects the present state. The point (10, 5) lies in the middle
    // of the show's rect.
    COLORREF Shown() {
        view.Present();
        return view.Pixel(10, 5);
    }

    TempFile slots;
};

// The last wait ends the show, and the picture of the last slide must stay on the page.
TEST_F(SlideshowDrawingTest, ShowsEachSlideForItsTime) {
    VRSPlayerSlideshow* show = AddColours(Slides(3, 0));
    Show(*show);
    EXPECT_EQ(Shown(), Red);
    Wait(SlideTime);
    EXPECT_EQ(Shown(), Green);
    Wait(SlideTime);
    EXPECT_EQ(Shown(), Blue);
    Wait(SlideTime);
    EXPECT_EQ(Shown(), Blue);
    EXPECT_FALSE(show->GetFlags() & VRSObjectFlags::NeedsMask) << "stretched stored pictures cover the rect";
}

// The seed clock's answer while a test sets it.
uint32_t givenSeed = 0;
// A plain function that reads a variable, so the test can change the answer after the clock has
// been installed.
uint32_t GivenSeed() { return givenSeed; }

// The view draws the page before it starts it: a shuffled show that runs by
// itself is drawn with the slide it starts on.
TEST_F(SlideshowDrawingTest, AShuffledShowIsDrawnWithTheSlideItStartsOn) {
    ScopedSeedClock seeds(GivenSeed);
    VRSShuffleSequence probe;
    // Looks for a seed whose order does not begin with slide 0, since an unshuffled show would
    // pass with that one too. Each round raises the seed and shuffles again, so on leaving the
    // loop the probe holds the order of the seed now set, and the show drawing on the same seed
    // gets that order as well. The limit of 100 keeps a failed search from going on forever.
    for (probe.Resize(3); probe.Current() == 0 && givenSeed < 100; probe.Resize(3))
        ++givenSeed;
    ASSERT_NE(probe.Current(), 0) << "a seed whose order begins with another slide";
    VRSPlayerSlideshow* show = AddColours(Slides(3, -1, 0x3));
    // Show is not used here because the drawing has to be checked before PageShown. The order must
    // be settled by the first painting and still hold after the start, or the page would flash one
    // slide and then begin on another.
    view.Show();
    const COLORREF colours[] = {Red, Green, Blue};
    EXPECT_EQ(Shown(), colours[probe.Current()]);
    show->PageShown();
    Tick();
    EXPECT_EQ(show->GetCurrentSlide(), probe.Current());
    EXPECT_EQ(Shown(), colours[probe.Current()]);
}

// The held effect paints nothing itself, so green can appear only once its end has made the show
// draw the new slide. Slide 2 has no effect and appears without such a step.
TEST_F(SlideshowDrawingTest, ASteppedEffectShowsTheNewSlideOnceItEnds) {
    SlideshowFields fields = Slides(3, 0, 0);
    fields.slides[1].effect = "Held";
    VRSPlayerSlideshow* show = AddColours(fields);
    Show(*show);
    EXPECT_EQ(Shown(), Red);
    Send(*show, VRSActionCode::NextSlide);
    player.last->End();
    EXPECT_EQ(Shown(), Green);
    Send(*show, VRSActionCode::NextSlide);
    EXPECT_EQ(Shown(), Blue);
}

// Pattern mode over a folder of its own in the temporary folder.
class SlideshowPatternTest : public SlideshowTest {
protected:
    SlideshowPatternTest() {
        char temporary[MAX_PATH];
        GetTempPathA(MAX_PATH, temporary);
        // The process id keeps two runs of the tests at the same time out of each other's folder.
        // The temporary path already ends in a backslash.
        folder = std::string(temporary) + "slides" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    ~SlideshowPatternTest() override {
        // The files have to go first, because Windows does not remove a directory that still has
        // something in it.
        files.clear();
        RemoveDirectoryA(folder.c_str());
    }
    void AddFile(const std::string& name) {
        // Each file gets the same small bitmap whatever its name says, so a file can be accepted
        // or skipped by its name alone.
        files.emplace_back(new TempFile(TempFile::At(folder + name, BmpWriter(2, 2, 24).Build())));
    }
    // A show whose first slide names the pattern, with the flags added.
    VRSPlayerSlideshow* AddPattern(int16_t flags) {
        SlideshowFields fields = Slides(1, -1, int16_t(1 | 0x4 | flags));
        // This code must match the child written below, which holds the pattern text in place of a
        // picture.
        fields.slides[0].resource = {4, 0, 1};
        fields.slides[0].effect = "Held";
        const std::string pattern = folder + "*.*";
        return Add(fields, [&](FolderWriter& children) {
            WriteIdentifier(children.Object(4, 0, 1), pattern);
        });
    }

    std::string folder;
    std::vector<std::unique_ptr<TempFile>> files;
};

// Three files match the pattern but notes.txt is no picture, which leaves two slides from a record
// with one entry. The second slide proves that the entry's time and effect are shared: it comes
// after 1100 ms and with the held effect.
TEST_F(SlideshowPatternTest, EveryMatchingPictureIsASlideWithTheFirstEntrysTimeAndEffect) {
    for (const char* name : {"a.bmp", "notes.txt", "b.wmf"})
        AddFile(name);
    VRSPlayerSlideshow* show = AddPattern(0);
    Show(*show);
    ASSERT_EQ(show->GetSlideCount(), 2);
    std::vector<std::string> found;
    for (const KTString& path : show->GetFolderFiles())
        found.push_back(path.CStr());
    // The order in which a folder lists its files is not fixed, so the paths are sorted before
    // they are compared.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{folder + "a.bmp", folder + "b.wmf"}));
    Wait(SlideTime);
    EXPECT_EQ(show->GetCurrentSlide(), 1);
    EXPECT_EQ(player.log, (std::vector<std::string>{"made from the old slide", "stepped start"}));
    // A timed step waits while an effect runs; without this the show would still be on slide 1
    // after the next wait.
    player.last->End();
    Wait(SlideTime);
    EXPECT_EQ(show->GetCurrentSlide(), 0);
}

// The order was made for four slides and may stand on any of them when the page ends. With one
// file left, the next page has to match the folder again and shrink the order to fit, or a
// position or entry from the old order would point past the list.
TEST_F(SlideshowPatternTest, AShuffledShowStaysInsideFewerMatchesOnTheNextPage) {
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"})
        AddFile(name);
    VRSPlayerSlideshow* show = AddPattern(0x2);
    Show(*show);
    ASSERT_EQ(show->GetSlideCount(), 4);
    for (int32_t step = 0; step < 3; ++step) {
        Send(*show, VRSActionCode::NextSlide);
        if (player.last)
            player.last->End();
    }
    view.instance.Deactivate();
    // Drops the last three entries and with them their files, so only a.bmp is left for the
    // pattern to find.
    files.resize(1);
    Show(*show);
    ASSERT_EQ(show->GetSlideCount(), 1);
    for (int32_t step = 0; step < 4; ++step) {
        EXPECT_EQ(show->GetCurrentSlide(), 0);
        Send(*show, VRSActionCode::NextSlide);
        Send(*show, VRSActionCode::PreviousSlide);
    }
}

// The extension decides, in either case of letters, as B.JPG shows. A name without a dot is no
// slide, even if it reads "bmp".
TEST(SlideFiles, PicturesMetafilesAndDrawingsAreSlides) {
    for (const char* name : {"a.bmp", "B.JPG", "c.wmf", "d.emf", "e.cdr", "f.png"})
        EXPECT_TRUE(VRSSlideshow::IsSlideFile(name)) << name;
    for (const char* name : {"a.txt", "b.wav", "c.avi", "bmp", "d"})
        EXPECT_FALSE(VRSSlideshow::IsSlideFile(name)) << name;
}

} // namespace
