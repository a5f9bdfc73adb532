/*
 * Tests the player's core: the time-ordered action queue, the search for an action's receiver,
 * page changes with history and transitions, quitting, and the closing of views. Most tests use a
 * fixture that builds a small publication tree, sets a test clock to 1000 and drives the player by
 * direct calls or by OnTimerTick with a chosen time, so no test waits for real time. What happened
 * is read from the player's log, which the test views and receivers write to in order, and from
 * the pages the views show. File-level counters of live actions, conditions and errors show
 * whether the queue frees what it was given, and each fixture test starts them at zero.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSEventCondition.h"
#include "core/behaviour/VRSPlayerGotoPageAction.h"
#include "core/publication/VRSPlayerChapter.h"
#include "core/publication/VRSPlayerPage.h"
#include "core/publication/VRSPlayerPublication.h"
#include "foundation/VRSException.h"
#include "foundation/VRSFileException.h"
#include "graphics/VRSProcessorFeatures.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestPlayer.h"

namespace {

// An object code is a triple whose first two numbers are the class code and whose third is the
// instance: a page made with MakeClassCode(0, 4) and instance 3 answers to {0,4,3} and appears in
// the log as 0.4.3. The all-zero code stands for no view, no page or no target.
const VRSObjectCode noCode(0, 0, 0);
const VRSObjectCode mainViewCode(0, 3, 1);
const VRSObjectCode playerCode(0, 0, 1);

VRSObjectCode Page(int32_t n) { return VRSObjectCode(0, 4, n); }
// Targets of class {0,0} are selectors resolved against the source view, not pages: 8 steps to the
// next page, 9 to the previous one, 10 goes back and 11 forward in the history.
VRSObjectCode Relative(int32_t n) { return VRSObjectCode(0, 0, n); }

// Raised in constructors and lowered in destructors, so a value other than the expected one after
// a drain means a leaked or doubly deleted object. They outlive a single test, which is why SetUp
// resets them.
int liveActions = 0;
int liveConditions = 0;
int liveErrors = 0;

// An action that counts its live instances. It carries no target, even when given the go-to-page
// code.
class CountedAction : public VRSObjectAction {
public:
    CountedAction(const VRSObjectCode& receiver, int32_t code, const VRSObjectCode& view, const VRSObjectCode& page) {
        SetReceiverCode(receiver);
        SetActionCode(code);
        SetViewCode(view);
        SetPageCode(page);
        ++liveActions;
    }
    // The copy must count as well, because its destructor lowers the counter like any other;
    // without this, a broadcast that copies the action would drive the count below the truth.
    CountedAction(const CountedAction& other) : VRSObjectAction(other) { ++liveActions; }
    ~CountedAction() override { --liveActions; }
    CountedAction* Clone() const override { return new CountedAction(*this); }
};

// Evaluates to its value, or throws when told to.
class TestCondition : public VRSEventCondition {
public:
    explicit TestCondition(bool value, bool throws = false)
        : VRSEventCondition(ClassCode, 0), value(value), throws(throws) {
        ++liveConditions;
    }
    ~TestCondition() override { --liveConditions; }
    // Goes through the counting constructor, so a clone is counted without a copy constructor of
    // its own.
    VRSEventCondition* Clone() const override { return new TestCondition(value, throws); }
    bool Evaluate() override {
        if (throws)
            throw std::runtime_error("condition");
        return value;
    }
    bool value;
    bool throws;
};

// A reported error thrown by pointer, as the media players throw them.
class CountedError : public VRSException {
public:
    // Counting shows whether whoever catches the pointer also deletes it: liveErrors returns to 0
    // only after the delete.
    CountedError() { ++liveErrors; }
    ~CountedError() override { --liveErrors; }
};

// A publication of three chapters: chapter 1 with pages 1 and 2, chapter 2
// with page 3, and chapter 5, which has a window of its own, with page 9.
class PlayerTest : public testing::Test {
protected:
    void SetUp() override {
        liveActions = 0;
        liveConditions = 0;
        liveErrors = 0;
        // The raw pointer stays in the fixture for direct access to the properties; the fixture
        // does not delete the publication after giving it to the player.
        publication = new VRSPlayerPublication(MakeClassCode(0, 1), 0);
        player.SetPublication(publication);
        VRSPlayerChapter* first = AddChapter(1);
        AddPage(*first, 1);
        AddPage(*first, 2);
        AddPage(*AddChapter(2), 3);
        VRSPlayerChapter* windowed = AddChapter(5);
        // With its own window the chapter plays in view {0,3,5}, whose instance is the chapter's
        // number, and not in the main view.
        windowed->GetProperties()->ownWindow = true;
        AddPage(*windowed, 9);
    }

    VRSPlayerChapter* AddChapter(int32_t n) {
        auto* chapter = new VRSPlayerChapter(MakeClassCode(0, 2), n);
        // A null sibling appends at the end, so the order of the calls is the reading order. The
        // tests of next and previous page depend on it: page 2 must follow page 1, and chapter 2
        // must follow chapter 1.
        publication->InsertAfter(chapter, nullptr);
        return chapter;
    }
    VRSPlayerPage* AddPage(VRSPlayerChapter& chapter, int32_t n) {
        auto* page = new VRSPlayerPage(MakeClassCode(0, 4), n);
        chapter.InsertAfter(page, nullptr);
        pages.push_back(page);
        return page;
    }
    // Returns null for a number that AddPage was not given; the tests use the result unchecked, so
    // they may ask only for pages they added.
    VRSPlayerPage* PageNumbered(int32_t n) {
        for (VRSPlayerPage* page : pages)
            if (page->GetCode() == Page(n))
                return page;
        return nullptr;
    }

    // A go-to-page action as a stored event sends it, from `view`.
    static VRSPlayerGotoPageAction Goto(const VRSObjectCode& target, const VRSObjectCode& view = noCode) {
        VRSPlayerGotoPageAction action;
        action.SetReceiverCode(playerCode);
        action.SetActionCode(VRSActionCode::GotoPage);
        action.SetViewCode(view);
        action.SetViewSelector(VRSObjectCode(0, 0, 6));
        action.SetTarget(target);
        return action;
    }

    // Shows the page in the main view, which it opens, and forgets the log.
    TestView* ShowInMainView(int32_t n) {
        // Without a source view the request suits any starting state: the first call opens the
        // main view, a later one reuses it and adds the page to its history.
        VRSPlayerGotoPageAction action = Goto(Page(n));
        EXPECT_TRUE(player.GotoPage(action));
        auto* view = static_cast<TestView*>(player.FindReceiver(mainViewCode, noCode, noCode));
        player.log.clear();
        return view;
    }

    // Gives noCode both when the view does not exist and when it exists but shows nothing, so a
    // test that must tell the two apart has to ask FindReceiver itself.
    VRSObjectCode ShownIn(const VRSObjectCode& viewCode) {
        auto* view = dynamic_cast<TestView*>(player.FindReceiver(viewCode, noCode, noCode));
        return view && view->shown ? view->shown->GetPageCode() : noCode;
    }

    // Declared before the player, so it is constructed first and destroyed last. The start at 1000
    // is the base of the due times worked out in the tests: an action posted without delay falls
    // due at 990, the grid point before it.
    TestClock clock{1000};
    TestPlayer player;
    VRSPlayerPublication* publication = nullptr;
    // Plain pointers for lookup by number; the pages hang in the publication's tree.
    std::vector<VRSPlayerPage*> pages;
};

// The due time is the sum of now and delay, in 32 bits, rounded down to a multiple of 55, plus 1
// if the delay is odd. For 1000 and 301 that is 1301, down to 1265, then 1266. For 0xFFFFFFF0 and
// 100 the sum wraps to 84 and gives 55. The oddness is that of the delay as passed, before
// clamping: 0x80000000 ends in 3D1 and 0xFFFFFFFF in 3D2.
TEST_F(PlayerTest, DueTimesLieOnThe55msGridWithOddDelaysOneMillisecondLater) {
    const struct {
        uint32_t now, delay, due;
    } cases[] = {
        {1000, 0, 990},          {1000, 1, 991},           {1000, 2, 990},       {1000, 300, 1265},
        {1000, 301, 1266},       {0, 54, 0},               {0, 55, 56},          {0xFFFFFFF0, 100, 55},
        {0xFFFFFFD0, 100, 0},    {1000, 30000, 30965},
        // Delays of 2^31 ms and more are clamped, so they cannot count as due at once.
        {1000, 0x80000000, 0x800003D1}, {1000, 0xFFFFFFFF, 0x800003D2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VRSPlayer::DueTime(c.now, c.delay), c.due) << "now " << c.now << " delay " << c.delay;
}

// At clock 1000 the delays 2, 1, 0 and 100 give due times 990, 991, 990 and 1100. So a and c form
// the first group, in the order they were posted, and b comes after them although it was posted
// before c. The views are updated once after each group, not once after each action.
TEST_F(PlayerTest, DueActionsRunByGroupsOfEqualDueTimeWithTheViewsUpdatedBetween) {
    player.AddTestView(1);
    TestReceiver a(VRSObjectCode(1, 2, 1), mainViewCode, Page(1), &player.log);
    TestReceiver b(VRSObjectCode(1, 2, 2), mainViewCode, Page(1), &player.log);
    TestReceiver c(VRSObjectCode(1, 2, 3), mainViewCode, Page(1), &player.log);
    TestReceiver later(VRSObjectCode(1, 2, 4), mainViewCode, Page(1), &player.log);
    player.PostAction(2, new CountedAction(a.GetCode(), 12, mainViewCode, Page(1)), nullptr);
    player.PostAction(1, new CountedAction(b.GetCode(), 12, mainViewCode, Page(1)), nullptr);
    player.PostAction(0, new CountedAction(c.GetCode(), 12, mainViewCode, Page(1)), nullptr);
    player.PostAction(100, new CountedAction(later.GetCode(), 12, mainViewCode, Page(1)), nullptr);

    EXPECT_TRUE(player.OnTimerTick(1000));
    EXPECT_EQ(player.log, (TestLog{"received 1.2.1 12", "received 1.2.3 12", "update 0.3.1", "received 1.2.2 12",
                                   "update 0.3.1"}));
    // The tick records the time it was given, here the same as the clock's.
    EXPECT_EQ(player.GetLastTickTime(), 1000u);

    player.log.clear();
    player.OnTimerTick(1099);
    EXPECT_TRUE(player.log.empty()) << "due at 1100";
    player.OnTimerTick(1100);
    EXPECT_EQ(player.log, (TestLog{"received 1.2.4 12", "update 0.3.1"}));
    EXPECT_EQ(liveActions, 0);
}

// The grid would put an action posted with 10 ms to wait at the tick that
// delivers the one posting it: it waits for the next grid point instead, so
// that one that posts itself again (as a page change does while a
// transition runs) is delivered once a tick and not for ever in one drain.
// Without a delay it still runs in the same drain.
TEST_F(PlayerTest, AnActionPostedWithADelayDuringADrainWaitsForALaterTick) {
    // Action 12 posts itself with 10 ms at 1100: the sum 1110 rounds down to 1100, which is
    // already due, so the queue moves it on to 1155. Action 14, posted without delay by 13, is
    // still delivered in the first drain. The size check in the lambda bounds the reposting.
    TestReceiver receiver(VRSObjectCode(1, 2, 1), noCode, noCode);
    receiver.onReceive = [&](VRSObjectAction& action, VRSActionContext&) {
        const int32_t code = action.GetActionCode();
        if (code == 12 && receiver.received.size() < 5)
            player.PostAction(10, new CountedAction(receiver.GetCode(), 12, noCode, noCode), nullptr);
        if (code == 13)
            player.PostAction(0, new CountedAction(receiver.GetCode(), 14, noCode, noCode), nullptr);
    };
    // The clock and the tick are set to the same time throughout, since posting reads the clock
    // while the drain works with the time passed to OnTimerTick.
    clock.Set(1100);
    player.PostAction(0, new CountedAction(receiver.GetCode(), 12, noCode, noCode), nullptr);
    player.PostAction(0, new CountedAction(receiver.GetCode(), 13, noCode, noCode), nullptr);
    player.OnTimerTick(1100);
    EXPECT_EQ(receiver.received, (std::vector<int32_t>{12, 13, 14}));
    clock.Set(1154);
    player.OnTimerTick(1154);
    EXPECT_EQ(receiver.received.size(), 3u) << "due at 1155";
    clock.Set(1155);
    player.OnTimerTick(1155);
    EXPECT_EQ(receiver.received, (std::vector<int32_t>{12, 13, 14, 12}));
}

// An action that posts itself again without delay on each delivery runs
// twice a drain: once as posted before it, once as posted in it; the
// third waits for the next grid point. The cap keeps a drain that never
// ends from hanging the test.
TEST_F(PlayerTest, AnActionThatPostsItselfWithoutDelayCannotHoldTheDrain) {
    // At 1100 the first delivery posts a second, which runs at once; the second posts a third,
    // which is put off to 1155. That tick delivers the third and the fourth, so the count goes
    // from 2 to 4.
    TestReceiver receiver(VRSObjectCode(1, 2, 1), noCode, noCode);
    receiver.onReceive = [&](VRSObjectAction&, VRSActionContext&) {
        if (receiver.received.size() < 100)
            player.PostAction(0, new CountedAction(receiver.GetCode(), 12, noCode, noCode), nullptr);
    };
    clock.Set(1100);
    player.PostAction(0, new CountedAction(receiver.GetCode(), 12, noCode, noCode), nullptr);
    player.OnTimerTick(1100);
    EXPECT_EQ(receiver.received.size(), 2u);
    clock.Set(1155);
    player.OnTimerTick(1155);
    EXPECT_EQ(receiver.received.size(), 4u);
}

// Each condition is evaluated when its action falls due. The false one drops action 12 and the
// true one lets 13 through; in both cases the queue frees the action and its condition and keeps
// nothing back.
TEST_F(PlayerTest, AnActionWhoseConditionFailsIsDeletedWithoutDelivery) {
    TestReceiver receiver(VRSObjectCode(1, 2, 1), noCode, noCode);
    player.PostAction(0, new CountedAction(receiver.GetCode(), 12, noCode, noCode), new TestCondition(false));
    player.PostAction(0, new CountedAction(receiver.GetCode(), 13, noCode, noCode), new TestCondition(true));
    player.OnTimerTick(1000);
    EXPECT_EQ(receiver.received, std::vector<int32_t>{13});
    EXPECT_EQ(liveActions, 0);
    EXPECT_EQ(liveConditions, 0);
    EXPECT_EQ(player.GetEventQueue()->GetCount(), 0);
}

// One failing receiver or condition never stops the queue: what it throws
// is swallowed (and deleted when thrown by pointer), and the next action
// is delivered.
TEST_F(PlayerTest, ExceptionsOfReceiversAndConditionsAreSwallowedAndTheQueueGoesOn) {
    // The errors come in three forms: a pointer thrown by a receiver, a value thrown by a
    // receiver, and a value thrown by a condition. The last makes action 12 count as not
    // delivered, so the final receiver sees only 13.
    TestReceiver pointerThrower(VRSObjectCode(1, 2, 1), noCode, noCode);
    pointerThrower.onReceive = [](VRSObjectAction&, VRSActionContext&) { throw new CountedError(); };
    TestReceiver valueThrower(VRSObjectCode(1, 2, 2), noCode, noCode);
    valueThrower.onReceive = [](VRSObjectAction&, VRSActionContext&) { throw VRSNewFailException(64); };
    TestReceiver last(VRSObjectCode(1, 2, 3), noCode, noCode);

    player.PostAction(0, new CountedAction(pointerThrower.GetCode(), 12, noCode, noCode), nullptr);
    player.PostAction(0, new CountedAction(valueThrower.GetCode(), 12, noCode, noCode), nullptr);
    player.PostAction(0, new CountedAction(last.GetCode(), 12, noCode, noCode), new TestCondition(true, true));
    player.PostAction(0, new CountedAction(last.GetCode(), 13, noCode, noCode), nullptr);
    EXPECT_NO_THROW(player.OnTimerTick(1000));
    EXPECT_EQ(pointerThrower.received.size(), 1u);
    EXPECT_EQ(valueThrower.received.size(), 1u);
    EXPECT_EQ(last.received, std::vector<int32_t>{13});
    EXPECT_EQ(liveErrors, 0);
    EXPECT_EQ(liveActions, 0);
    EXPECT_EQ(liveConditions, 0);

    // SendAction swallows and deletes the error just as the queue does, while SendActionNow lets
    // it out to the caller. Code that needs to know of a failure has to use the latter.
    CountedAction direct(pointerThrower.GetCode(), 12, noCode, noCode);
    EXPECT_NO_THROW(player.SendAction(direct));
    EXPECT_EQ(liveErrors, 0);
    EXPECT_THROW(player.SendActionNow(direct), CountedError*);
}

// An action posted just before the clock wraps falls due just before it, and
// one posted a little later falls due just after it: the earlier one runs
// first and neither waits for the clock to come round again.
TEST_F(PlayerTest, AnActionDueJustBeforeTheClockWrapsStillRunsFirst) {
    // The early action is due at 0xFFFFFFE6 (0xFFFFFFC0 plus 40, rounded down to the grid) and the
    // late one at 0, since 0xFFFFFFD0 plus 100 wraps to 52. Compared as plain unsigned numbers, 0
    // would sort first and already count as due at the tick 0xFFFFFFD0. The order therefore has to
    // follow the distance between two times, not their size.
    TestReceiver early(VRSObjectCode(1, 2, 1), noCode, noCode, &player.log);
    TestReceiver late(VRSObjectCode(1, 2, 2), noCode, noCode, &player.log);
    clock.Set(0xFFFFFFC0);
    player.PostAction(40, new CountedAction(early.GetCode(), 12, noCode, noCode), nullptr);
    clock.Set(0xFFFFFFD0);
    player.PostAction(100, new CountedAction(late.GetCode(), 12, noCode, noCode), nullptr);

    player.OnTimerTick(0xFFFFFFD0);
    EXPECT_TRUE(player.log.empty());
    player.OnTimerTick(0x40);
    EXPECT_EQ(player.log, (TestLog{"received 1.2.1 12", "received 1.2.2 12"}));
}

// Without the clamp, 1000 plus 0xFFFFFFFF would wrap to 999 and give 991, due at the first tick.
// Clamped, the action is due at 0x800003D2, and the tick one millisecond earlier must still leave
// it in the queue.
TEST_F(PlayerTest, AClampedDelayFallsDueHalfTheClockRangeLater) {
    TestReceiver receiver(VRSObjectCode(1, 2, 1), noCode, noCode);
    player.PostAction(0xFFFFFFFF, new CountedAction(receiver.GetCode(), 12, noCode, noCode), nullptr);
    player.OnTimerTick(1000);
    player.OnTimerTick(0x800003D1);
    EXPECT_TRUE(receiver.received.empty());
    player.OnTimerTick(0x800003D2);
    EXPECT_EQ(receiver.received, std::vector<int32_t>{12});
}

// The code {0,3,5} shows the order of the search: no view has it, so the receiver registered under
// it in the table is found. Codes of class {0,0} name fixed parts of the player, and those without
// a part give null. Any instance of class {0,1} tried here gives the publication. A table entry
// matches only together with its view and page, so {1,2,5} asked for in view {0,3,2} is not found.
TEST_F(PlayerTest, ReceiversAreFoundByViewThenFixedCodeThenPublicationThenTable) {
    TestView* main = player.AddTestView(1);
    TestReceiver inTable(VRSObjectCode(0, 3, 5), mainViewCode, Page(1));
    TestReceiver object(VRSObjectCode(1, 2, 5), mainViewCode, Page(1));
    const struct {
        VRSObjectCode code, viewCode, pageCode;
        VRSActionReceiver* expected;
    } cases[] = {
        {mainViewCode, Page(1), Page(1), main},
        {VRSObjectCode(0, 3, 5), mainViewCode, Page(1), &inTable},
        {playerCode, mainViewCode, Page(1), &player},
        {VRSObjectCode(0, 0, 2), noCode, noCode, nullptr},
        {VRSObjectCode(0, 0, 4), noCode, noCode, player.GetScoreManager()},
        {VRSObjectCode(0, 0, 12), noCode, noCode, nullptr},
        {VRSObjectCode(0, 1, 0), mainViewCode, Page(1), publication},
        {VRSObjectCode(0, 1, 7), noCode, noCode, publication},
        {VRSObjectCode(1, 2, 5), mainViewCode, Page(1), &object},
        {VRSObjectCode(1, 2, 5), VRSObjectCode(0, 3, 2), Page(1), nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(player.FindReceiver(c.code, c.viewCode, c.pageCode), c.expected)
            << CodeText(c.code) << " " << CodeText(c.viewCode) << " " << CodeText(c.pageCode);

    // An action nobody receives is reported by the return value, without an exception.
    CountedAction nobody(VRSObjectCode(1, 2, 9), 12, noCode, noCode);
    EXPECT_FALSE(player.SendActionNow(nobody));
}

// The return value says whether the player handled the action. A go-to-page code alone is not
// enough: the action must also be of the type that carries a target, and this one is not.
TEST_F(PlayerTest, TheOwnActionsOfThePlayer) {
    const struct {
        int32_t code;
        bool handled;
        const char* logged;
    } cases[] = {
        {VRSActionCode::Beep, true, nullptr},
        {VRSActionCode::ExitNow, true, "exit"},
        {VRSActionCode::OpenSearcher, true, "search"},
        {VRSActionCode::GotoPage, false, nullptr}, // a plain action carries no target
        {VRSActionCode::CloseView, false, nullptr},
    };
    for (const auto& c : cases) {
        player.log.clear();
        CountedAction action(playerCode, c.code, noCode, noCode);
        VRSActionContext context(player, action);
        EXPECT_EQ(player.ReceiveAction(action, context), c.handled) << "code " << c.code;
        EXPECT_EQ(player.log, c.logged ? TestLog{c.logged} : TestLog{}) << "code " << c.code;
    }
}

// Every object of every page shown gets a copy addressed to it in its view
// and page; the copy is freed even when a receiver throws, which passes on.
TEST_F(PlayerTest, ABroadcastReachesEveryObjectOfThePagesShown) {
    // Parent and child lie nested on page 1, and the third object has the same code as the parent
    // but lies on page 9 in another view. Only the view and page in each copy tell the two apart.
    auto* parent = new TestReceiver(VRSObjectCode(1, 2, 5), mainViewCode, Page(1), &player.log);
    auto* child = new TestReceiver(VRSObjectCode(1, 2, 6), mainViewCode, Page(1), &player.log);
    PageNumbered(1)->InsertAfter(parent, nullptr);
    parent->InsertAfter(child, nullptr);
    auto* other = new TestReceiver(VRSObjectCode(1, 2, 5), VRSObjectCode(0, 3, 5), Page(9), &player.log);
    PageNumbered(9)->InsertAfter(other, nullptr);
    TestView* main = player.AddTestView(1);
    main->Show(PageNumbered(1));
    TestView* windowed = player.AddTestView(5);
    windowed->Show(PageNumbered(9));
    player.AddTestView(6); // shows nothing

    // The code the notice is addressed to belongs to no object here, which shows that the
    // broadcast replaces the receiver in each copy and does not filter by it.
    CountedAction notice(VRSObjectCode(1, 2, 1), VRSActionCode::VariableChanged, noCode, noCode);
    EXPECT_TRUE(player.BroadcastAction(notice));
    EXPECT_EQ(player.log, (TestLog{"received 1.2.5 803", "received 1.2.6 803", "received 1.2.5 803"}));
    EXPECT_EQ(parent->lastContextView, main);
    EXPECT_EQ(other->lastContextView, windowed);
    // Only the notice itself is left, so the copies are gone once the broadcast returns.
    EXPECT_EQ(liveActions, 1);

    // The result tells whether the notice was handled; it is false when all three receivers
    // decline.
    parent->handles = child->handles = other->handles = false;
    EXPECT_FALSE(player.BroadcastAction(notice));

    child->onReceive = [](VRSObjectAction&, VRSActionContext&) { throw new CountedError(); };
    try {
        player.BroadcastAction(notice);
        ADD_FAILURE() << "the receiver's exception was caught";
    } catch (CountedError* error) {
        // The error was thrown by pointer and passed through the broadcast, so the one who catches
        // it must delete it.
        delete error;
    }
    EXPECT_EQ(liveActions, 1);
}

TEST_F(PlayerTest, TheFirstPageOpensTheMainViewAndIsShownThere) {
    // The view has to be open before the page can be set in it, and the page set before it is
    // shown; the update comes last. The log fixes this order, and the history starts with this
    // first page.
    VRSPlayerGotoPageAction action = Goto(Page(1));
    EXPECT_TRUE(player.GotoPage(action));
    EXPECT_EQ(player.log, (TestLog{"open 0.3.1", "set 0.4.1 0.3.1", "show 0.3.1", "update 0.3.1"}));
    auto* view = static_cast<TestView*>(player.FindReceiver(mainViewCode, noCode, noCode));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->history, std::vector<VRSObjectCode>{Page(1)});
    EXPECT_EQ(view->invalidations, 2) << "once as the page is activated, once as it is shown";
    EXPECT_EQ(view->cursorApplications, 2) << "busy while the page changes, then not";
    EXPECT_FALSE(player.IsBusy());
}

// Each round first shows its starting page, then sends the target from the main view. Next and
// previous cross chapter borders: from page 2, the last of chapter 1, the next is page 3. The
// random cases start on page 1 of a chapter of two pages, so a draw within the chapter can only
// give page 2. When there is no page to go to, the shown page stays and a missing page is
// reported.
TEST_F(PlayerTest, RelativeTargetsStepFromThePageOfTheSourceView) {
    const struct {
        int32_t shown;
        VRSObjectCode target;
        VRSObjectCode expected;
    } cases[] = {
        {2, Relative(8), Page(3)}, // into the next chapter
        {1, Relative(8), Page(2)},
        {3, Relative(9), Page(2)}, // into the previous chapter
        {1, Relative(9), noCode},  // nothing before the first page
        {1, Relative(15), Page(2)}, // a random page other than the one shown
        {1, Relative(16), Page(2)},
        {2, Page(3), Page(3)},
    };
    for (const auto& c : cases) {
        ShowInMainView(c.shown);
        player.missingPages.clear();
        VRSPlayerGotoPageAction action = Goto(c.target, mainViewCode);
        EXPECT_EQ(player.GotoPage(action), c.expected != noCode) << CodeText(c.target) << " from " << c.shown;
        EXPECT_EQ(ShownIn(mainViewCode), c.expected == noCode ? Page(c.shown) : c.expected)
            << CodeText(c.target) << " from " << c.shown;
        EXPECT_EQ(player.missingPages.empty(), c.expected != noCode);
    }
}

// The three pages make the history 1, 2, 3 with the position at its end. Two steps back reach page
// 1 and two forward reach page 3 again. The steps move only the position; had they been recorded,
// the list would have grown to seven entries.
TEST_F(PlayerTest, BackAndForwardMoveThroughTheHistoryWithoutRecordingIt) {
    TestView* view = ShowInMainView(1);
    ShowInMainView(2);
    ShowInMainView(3);
    const struct {
        int32_t selector;
        VRSObjectCode expected;
    } steps[] = {{10, Page(2)}, {10, Page(1)}, {11, Page(2)}, {11, Page(3)}};
    for (const auto& step : steps) {
        VRSPlayerGotoPageAction action = Goto(Relative(step.selector), mainViewCode);
        EXPECT_TRUE(player.GotoPage(action));
        EXPECT_EQ(ShownIn(mainViewCode), step.expected) << "after " << step.selector;
    }
    EXPECT_EQ(view->history, (std::vector<VRSObjectCode>{Page(1), Page(2), Page(3)}));
}

// The history holds only the shown page, so there is nothing before it. The empty log shows that
// the request is given up before the current page is left, so a failed step does not blank the
// view.
TEST_F(PlayerTest, BackWithAnEmptyHistoryShowsNothingAndReportsTheMissingPageNone) {
    ShowInMainView(1);
    VRSPlayerGotoPageAction action = Goto(Relative(10), mainViewCode);
    EXPECT_FALSE(player.GotoPage(action));
    EXPECT_EQ(player.missingPages, std::vector<VRSObjectCode>{noCode});
    EXPECT_EQ(ShownIn(mainViewCode), Page(1));
    EXPECT_TRUE(player.log.empty());

    VRSPlayerGotoPageAction none = Goto(VRSObjectCode(), mainViewCode);
    EXPECT_FALSE(player.GotoPage(none));
    EXPECT_EQ(player.missingPages.back(), VRSObjectCode());
}

// An action from a view code that no view has comes from the last view.
TEST_F(PlayerTest, ChapterWindowsGetViewsOfTheirOwn) {
    // The target's chapter picks the view and the source view does not: page 9 opens the window of
    // chapter 5 while page 1 stays in the main view, and page 2, asked for from that window, goes
    // back to the main view.
    ShowInMainView(1);
    VRSPlayerGotoPageAction toWindow = Goto(Page(9), VRSObjectCode(0, 3, 42));
    EXPECT_TRUE(player.GotoPage(toWindow));
    EXPECT_EQ(player.log, (TestLog{"open 0.3.5", "set 0.4.9 0.3.5", "show 0.3.5", "update 0.3.5"}));
    EXPECT_EQ(ShownIn(mainViewCode), Page(1));

    player.log.clear();
    VRSPlayerGotoPageAction fromWindow = Goto(Page(2), noCode); // the last view is the chapter's
    EXPECT_TRUE(player.GotoPage(fromWindow));
    EXPECT_EQ(player.log, (TestLog{"leave 0.4.1 0.3.1", "set 0.4.2 0.3.1", "show 0.3.1", "update 0.3.1"}));

    // With no view left and none to be opened, the request fails and returns false.
    player.opensViews = false;
    player.CloseAllViews();
    VRSPlayerGotoPageAction nowhere = Goto(Page(1));
    EXPECT_FALSE(player.GotoPage(nowhere));
}

// Stored actions name a chapter's window {0,3,chapter}: a chapter numbered
// as the main view or the printer view has no view of its own.
TEST_F(PlayerTest, AChapterNumberedAsAReservedViewPlaysInTheMainView) {
    // Both chapters ask for a window, but {0,3,1} is the main view's code and the other chapter
    // has the printer view's instance. Giving either a window would make two views answer to one
    // code. The test begins on page 3 so that each request is a real page change.
    VRSPlayerChapter* printerNumbered = AddChapter(VRSPageView::PrinterViewInstance);
    printerNumbered->GetProperties()->ownWindow = true;
    AddPage(*printerNumbered, 20);
    PageNumbered(1)->GetChapter()->GetProperties()->ownWindow = true;
    ShowInMainView(3);
    for (const int32_t n : {20, 1}) {
        VRSPlayerGotoPageAction action = Goto(Page(n), mainViewCode);
        EXPECT_TRUE(player.GotoPage(action));
        EXPECT_EQ(ShownIn(mainViewCode), Page(n));
    }
    EXPECT_EQ(player.FindReceiver(VRSObjectCode(0, 3, VRSPageView::PrinterViewInstance), noCode, noCode), nullptr);
}

// Page 3 belongs to a refused chapter too, yet it is shown, so the refused page is not checked for
// a password itself; otherwise the refusal would lead to itself. Without a refused page the
// request fails silently. If the refused page does not exist, the page reported missing is the one
// asked for, page 1, and not page 99.
TEST_F(PlayerTest, ARefusedChapterShowsTheRefusedPageInstead) {
    VRSPublication::VRSPublicationProperties& properties = *publication->GetProperties();
    properties.hasChapterPasswords = true; // no password is stored, so every chapter is refused
    const struct {
        VRSObjectCode refusedPage, target;
        bool shown;
        std::vector<VRSObjectCode> missing;
    } cases[] = {
        {Page(3), Page(1), true, {}},
        {noCode, Page(1), false, {}},
        {Page(99), Page(1), false, {Page(1)}},
    };
    for (const auto& c : cases) {
        // Each round starts without views, so a page left from the round before cannot pass for
        // the result.
        player.CloseAllViews();
        player.missingPages.clear();
        properties.refusedPage = c.refusedPage;
        VRSPlayerGotoPageAction action = Goto(c.target);
        EXPECT_EQ(player.GotoPage(action), c.shown) << CodeText(c.refusedPage);
        EXPECT_EQ(ShownIn(mainViewCode), c.shown ? c.refusedPage : noCode) << CodeText(c.refusedPage);
        EXPECT_EQ(player.missingPages, c.missing) << CodeText(c.refusedPage);
    }
}

// While the view's transition runs, the request is posted again every 10 ms;
// the page it leaves is let go at the first try.
TEST_F(PlayerTest, AGotoPageDuringATransitionIsPostedAgain) {
    // The request counts as accepted although page 2 is not shown yet: page 1 is left, the view is
    // empty and a new action waits in the queue. Being posted outside a drain, it keeps its due
    // time of 1045 and is not moved on to the next grid point.
    TestView* view = ShowInMainView(1);
    view->transitionDone = false;
    clock.Set(1050);
    VRSPlayerGotoPageAction action = Goto(Page(2), mainViewCode);
    EXPECT_TRUE(player.GotoPage(action));
    EXPECT_EQ(player.log, TestLog{"leave 0.4.1 0.3.1"});
    EXPECT_EQ(view->shown, nullptr);

    KTAutoPtr<VRSObjectAction> queued;
    KTAutoPtr<VRSEventCondition> condition;
    uint32_t due = 0;
    ASSERT_TRUE(player.GetEventQueue()->PopDue(1100, queued, condition, due));
    EXPECT_EQ(due, 1045u); // (1050 + 10) / 55 * 55
    auto* again = dynamic_cast<VRSPlayerGotoPageAction*>(queued.Get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetReceiverCode(), playerCode);
    EXPECT_EQ(again->GetActionCode(), VRSActionCode::GotoPage);
    EXPECT_EQ(again->GetTarget(), Page(2));
    // The retry names neither a view nor a page, since the page it came from has already been
    // left; the target and the view selector are carried over unchanged.
    EXPECT_EQ(again->GetViewCode(), noCode);
    EXPECT_EQ(again->GetPageCode(), noCode);
    EXPECT_EQ(again->GetViewSelector(), VRSObjectCode(0, 0, 6));
    EXPECT_EQ(condition.Get(), nullptr);

    view->transitionDone = true;
    player.log.clear();
    player.SendAction(*again);
    EXPECT_EQ(ShownIn(mainViewCode), Page(2));
}

// A step back or forward retried once the transition has ended moves
// through the history once and records nothing.
TEST_F(PlayerTest, BackOrForwardDuringATransitionKeepsTheHistory) {
    // In the first case the view is on page 3 and the step back must end on page 2. If the retry
    // took the step again it would land on page 1, and the further step back would find nothing.
    // The second case does the same forward from page 1. The unchanged history shows that the
    // retry is not recorded as an ordinary page change either.
    const struct {
        const char* name;
        std::vector<int32_t> steps; // history steps before the one during the transition
        int32_t duringTransition;
        VRSObjectCode shown;
        int32_t then;
        VRSObjectCode shownThen;
    } cases[] = {
        {"back", {}, VRSPlayerGotoPageAction::HistoryBack, Page(2), VRSPlayerGotoPageAction::HistoryBack, Page(1)},
        {"forward",
         {VRSPlayerGotoPageAction::HistoryBack, VRSPlayerGotoPageAction::HistoryBack},
         VRSPlayerGotoPageAction::HistoryForward,
         Page(2),
         VRSPlayerGotoPageAction::HistoryForward,
         Page(3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player.CloseAllViews();
        TestView* view = ShowInMainView(1);
        ShowInMainView(2);
        ShowInMainView(3);
        for (int32_t step : c.steps) {
            VRSPlayerGotoPageAction action = Goto(Relative(step), mainViewCode);
            ASSERT_TRUE(player.GotoPage(action));
        }
        view->transitionDone = false;
        VRSPlayerGotoPageAction during = Goto(Relative(c.duringTransition), mainViewCode);
        EXPECT_TRUE(player.GotoPage(during));
        view->transitionDone = true;
        // An advance of 100 ms passes the due time of the retry in both rounds: posted at 1000 it
        // is due at 990, posted at 1100 it is due at 1100.
        clock.Advance(100);
        player.OnTimerTick(clock.Now());
        EXPECT_EQ(ShownIn(mainViewCode), c.shown);
        EXPECT_EQ(view->history, (std::vector<VRSObjectCode>{Page(1), Page(2), Page(3)}));
        VRSPlayerGotoPageAction then = Goto(Relative(c.then), mainViewCode);
        EXPECT_TRUE(player.GotoPage(then));
        EXPECT_EQ(ShownIn(mainViewCode), c.shownThen);
    }
}

// The flag is tried with both starting values because it must return to what it was; simply
// clearing it at the end would pass the first round and fail the second.
TEST_F(PlayerTest, TheBusyFlagIsRestoredWhenShowingThePageThrows) {
    TestView* view = ShowInMainView(1);
    view->throwsIn = "update";
    for (bool wasBusy : {false, true}) {
        player.SetBusy(wasBusy);
        VRSPlayerGotoPageAction action = Goto(Page(2), mainViewCode);
        EXPECT_THROW(player.GotoPage(action), VRSFileCorruptFileException);
        EXPECT_EQ(player.IsBusy(), wasBusy);
    }
}

// Quit either ends the run at once or first shows the publication's exit page and posts the exit
// for the end of its stay.
class QuitTest : public PlayerTest {
protected:
    void SetExitPage(const VRSObjectCode& page, int32_t staySeconds) {
        VRSPublication::VRSPublicationProperties& properties = *publication->GetProperties();
        properties.flags = VRSPublication::ExitPageFirst;
        properties.exitPage = page;
        properties.exitStaySeconds = staySeconds;
    }
    void Quit() {
        CountedAction quit(playerCode, VRSActionCode::Quit, mainViewCode, Page(1));
        EXPECT_TRUE(player.Quit(quit));
        // Quit changes the action it was given: the code becomes ExitNow when the run ends at once
        // and stays Quit when an exit page is shown first. The check relies on exitRequests being
        // 0 before the call.
        EXPECT_EQ(quit.GetActionCode(), player.exitRequests > 0 ? VRSActionCode::ExitNow : VRSActionCode::Quit);
    }
};

TEST_F(QuitTest, WithoutAnExitPageTheRunEndsAtOnce) {
    ShowInMainView(1);
    publication->GetProperties()->flags = 0;
    Quit();
    EXPECT_EQ(player.log, TestLog{"exit"});
}

// The exit waits in the queue like any other action: posted at 1000 with 30000 ms it is due at
// 30965, and the tick one millisecond earlier does nothing. As it is delivered from the queue, the
// views are updated after it.
TEST_F(QuitTest, TheExitPageIsShownForItsStayThenTheRunEnds) {
    ShowInMainView(1);
    SetExitPage(Page(3), 30);
    Quit();
    EXPECT_EQ(player.log, (TestLog{"leave 0.4.1 0.3.1", "set 0.4.3 0.3.1", "show 0.3.1", "update 0.3.1"}));
    player.log.clear();
    player.OnTimerTick(30964);
    EXPECT_TRUE(player.log.empty());
    player.OnTimerTick(30965); // (1000 + 30000) / 55 * 55
    EXPECT_EQ(player.log, (TestLog{"exit", "update 0.3.1"}));
}

// Page 1 is already the page shown and page 99 does not exist. In neither case may an exit be left
// in the queue, since the run has already been told to end.
TEST_F(QuitTest, TheExitPageGoesStraightToTheExitWhenItCannotBeShown) {
    const struct {
        VRSObjectCode exitPage;
        int32_t shown;
    } cases[] = {{Page(1), 1}, {Page(99), 1}};
    for (const auto& c : cases) {
        ShowInMainView(c.shown);
        // Quit's own check reads this counter, so an exit from the round before must not be left
        // in it.
        player.exitRequests = 0;
        SetExitPage(c.exitPage, 30);
        Quit();
        EXPECT_EQ(player.log, TestLog{"exit"}) << CodeText(c.exitPage);
        EXPECT_EQ(player.GetEventQueue()->GetCount(), 0);
    }
}

// A stay of -1 posts no exit, so nothing in the queue ends the run. If the second stay wrapped to
// 704 ms, the exit would be due at 1650 and the tick at 1759 would deliver it. The count of 1
// shows that the exit was posted and is still waiting.
TEST_F(QuitTest, AStayOfMinusOneKeepsTheExitPageAndAHugeStayDoesNotWrap) {
    ShowInMainView(1);
    SetExitPage(Page(3), -1);
    Quit();
    EXPECT_EQ(player.GetEventQueue()->GetCount(), 0);

    ShowInMainView(1);
    SetExitPage(Page(3), 4294968); // x 1000 wraps to 704 ms in 32 bits
    Quit();
    player.log.clear();
    player.OnTimerTick(1000 + 704 + 55);
    EXPECT_TRUE(player.log.empty());
    EXPECT_EQ(player.GetEventQueue()->GetCount(), 1);
}

// Of the four queued actions, two are dropped: the one for page 1 in the main view and the one for
// page 9 in view 5, together with its condition. The score manager's action stays although it
// names the same view and page as the first, and so does the one for page 2, which is not the page
// the main view is closing.
TEST_F(PlayerTest, ClosingTheViewsDropsTheirPagesQueuedActionsButNotTheScoreManagers) {
    TestView* main = ShowInMainView(1);
    TestView* windowed = player.AddTestView(5);
    // Gives page 9 an instance for view 5 without showing it there; closing the views has to leave
    // such a page as well.
    ASSERT_TRUE(PageNumbered(9)->GetInstanceForView(*windowed, false));
    player.log.clear();
    player.PostAction(100, new CountedAction(VRSObjectCode(1, 2, 5), 12, mainViewCode, Page(1)), nullptr);
    player.PostAction(100, new CountedAction(VRSObjectCode(0, 0, 4), 800, mainViewCode, Page(1)), nullptr);
    player.PostAction(100, new CountedAction(VRSObjectCode(1, 2, 5), 12, VRSObjectCode(0, 3, 5), Page(9)),
                      new TestCondition(true));
    player.PostAction(100, new CountedAction(VRSObjectCode(1, 2, 5), 12, mainViewCode, Page(2)), nullptr);
    ASSERT_NE(main, nullptr);

    player.CloseAllViews();
    EXPECT_EQ(player.log, (TestLog{"leave 0.4.1 0.3.1", "leave 0.4.9 0.3.5"}));
    EXPECT_EQ(player.FindReceiver(mainViewCode, noCode, noCode), nullptr);
    EXPECT_EQ(player.FindReceiver(VRSObjectCode(0, 3, 5), noCode, noCode), nullptr);
    EXPECT_EQ(player.GetEventQueue()->GetCount(), 2);
    EXPECT_EQ(liveActions, 2);
    EXPECT_EQ(liveConditions, 0);
}

// The search stops at the first view that had input, so the third is not asked and its own flag is
// left as it was. The second call finds no input anywhere and returns true.
TEST_F(PlayerTest, NoInputIsAskedOfTheViewsUntilTheFirstThatHadInput) {
    EXPECT_TRUE(player.NoInputSinceLastCheck()) << "without views";
    TestView* first = player.AddTestView(1);
    TestView* second = player.AddTestView(2);
    TestView* third = player.AddTestView(3);
    second->hadInput = true;
    EXPECT_FALSE(player.NoInputSinceLastCheck());
    EXPECT_EQ(first->noInputQuestions, 1);
    EXPECT_EQ(second->noInputQuestions, 1);
    EXPECT_EQ(third->noInputQuestions, 0);
    EXPECT_TRUE(player.NoInputSinceLastCheck()) << "the question re-arms the flag";
}

// The class code and the instance are matched together: instance 6 of a class that has only an
// instance 5 gives null. The object lies on a page in the second chapter, so the walk has to go
// below the chapters and pages.
TEST_F(PlayerTest, FindObjectWalksThePublicationTreeInPreOrder) {
    auto* object = new TestReceiver(VRSObjectCode(1, 2, 5), noCode, noCode);
    PageNumbered(3)->InsertAfter(object, nullptr);
    EXPECT_EQ(player.FindObject(MakeClassCode(0, 4), 3), PageNumbered(3));
    EXPECT_EQ(player.FindObject(MakeClassCode(1, 2), 5), object);
    EXPECT_EQ(player.FindObject(MakeClassCode(1, 2), 6), nullptr);
}

// Indexes beyond the table fall back to its last entry, so 9 gives 1600 by 1200 like 5.
TEST(DisplayModeTest, ModeIndexesAbove5CountAs5) {
    const struct {
        int32_t index, width, height;
    } cases[] = {{0, 640, 480}, {1, 800, 600}, {2, 1024, 768}, {3, 1152, 864}, {4, 1280, 1024}, {5, 1600, 1200},
                 {9, 1600, 1200}};
    for (const auto& c : cases) {
        int32_t width = 0;
        int32_t height = 0;
        VRSPlayer::GetDisplayModeSize(c.index, width, height);
        EXPECT_EQ(width, c.width) << "mode " << c.index;
        EXPECT_EQ(height, c.height) << "mode " << c.index;
    }
}

// The player's constructor sets the application pointer and its destructor clears it. The first
// check therefore needs every earlier player to be gone, which is why this test does not use the
// fixture.
TEST(ApplicationPointerTest, ThePlayerIsTheApplicationWhileItLives) {
    EXPECT_EQ(VRSGetApp(), nullptr);
    {
        TestPlayer player;
        EXPECT_EQ(VRSGetApp(), &player);
        EXPECT_EQ(player.GetVersion(), 0x00040000u);
        EXPECT_EQ(player.GetCode(), VRSObjectCode(0, 0, 1));
    }
    EXPECT_EQ(VRSGetApp(), nullptr);
}

// The flag is cleared first, so a value left from earlier cannot pass for the probe's result. The
// expected value is asked of Windows on the running machine, so the test holds with and without
// MMX.
TEST(MMXProbeTest, TheProbeSetsTheFlagThatThePixelLoopsRead) {
    VRSProcessorFeatures::SetMMX(false);
    VRSPlayer::DetectMMX();
    const bool present = IsProcessorFeaturePresent(PF_MMX_INSTRUCTIONS_AVAILABLE) != 0;
    EXPECT_EQ(VRSProcessorFeatures::HasMMX(), present);
    EXPECT_EQ(VRSPlayer::HasMMX(), present);
}

} // namespace

// Closing the main view lets every view go and then stops every sound.
TEST(PlayerViewClose, ClosingTheMainViewStopsEverySound) {
    // The sound manager writes to the player's log and has to be declared after the player, whose
    // log it borrows.
    TestPlayer player;
    TestSoundManager sound(player.log);
    player.soundManager = &sound;
    player.AddTestView(1);
    player.log.clear();
    player.CloseView(nullptr);
    EXPECT_EQ(player.log, TestLog{"stop all"});
    // The sound manager is declared last and so is destroyed first; the player's pointer must be
    // cleared before that, or its destructor would run while still pointing at a dead object.
    player.soundManager = nullptr;
    MSG message;
    // Empties the thread's message queue, so that nothing posted during the close reaches a later
    // test that runs a message loop on this thread.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}
