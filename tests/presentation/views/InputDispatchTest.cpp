/*
 * Calls a run view's message handlers directly, with no message loop, and checks which page
 * objects hear of each message, in what order and with what data. The fixture links a player, a
 * chapter, a page instance and a view. Tests add logging objects to the page, show it, call
 * handlers through member pointers, and compare the shared log and the handler's answer with what
 * they expect. Log entries for actions are an object's name and the action's number, so "front 2"
 * means that front received a left button press. Objects must be added before the page is shown,
 * and the log is emptied after that, because showing the page writes to it too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSGraphicalObjectAction.h"
#include "core/publication/VRSPlayerChapter.h"
#include "core/publication/VRSPlayerPage.h"
#include "core/publication/VRSPlayerPublication.h"
#include "core/tree/VRSContainerCursor.h"
#include "presentation/views/VRSRunView.h"
#include "tests/support/TestGraphicalObject.h"
#include "tests/support/TestPlayer.h"

namespace {

using Log = std::vector<std::string>;
using Handler = bool (VRSRunView::*)(WPARAM, LPARAM);

// Many tests give this to an object as its own rectangle, so that a click at any point of the page
// hits that object.
const VRSRect PageRect(0, 0, 400, 300);

// MAKELPARAM keeps the low 16 bits of each value, x in the low word and y in the high word.
// Negative positions therefore cannot be sent this way.
LPARAM At(int32_t x, int32_t y) { return MAKELPARAM(x, y); }

// A window-less main view {0,3,1} on which the modifier keys held are the
// test's to say.
class TestRunView : public VRSRunView {
public:
    TestRunView() : VRSRunView(1) {}
    // Replaces the real keyboard state, so a key held on the machine running the tests cannot
    // change a result.
    uint32_t GetHeldModifiers() const override { return heldModifiers; }

    uint32_t heldModifiers = 0;
};

// The view showing page {0,4,7} of 400 x 300, in a player; the page's objects
// log what they receive into `log`.
class InputDispatch : public testing::Test {
protected:
    // The window is twice the size of the page in both directions. The page gets its rectangle and
    // its place in the chapter before the view is given the instance.
    InputDispatch() {
        chapter.GetProperties()->windowWidth = 800;
        chapter.GetProperties()->windowHeight = 600;
        page->GetProperties()->pageRect = PageRect;
        chapter.InsertAfter(page, nullptr);
        view.SetPageInstance(&instance);
    }

    // Appended to the page, or to a parent object: in front of what came before.
    TestGraphicalObject* Add(const std::string& name, const VRSRect& rect, TestGraphicalObject* parent = nullptr) {
        // The cast gives both branches the same base class type, so the conditional yields a
        // reference to the real container, be it the page instance or the parent object.
        return TestGraphicalObject::Add(parent ? static_cast<VRSRecursiveObjectContainer&>(*parent) : instance, name,
                                        rect, log);
    }

    // The page is on screen and has heard of the mouse once; the log starts empty.
    void Show() {
        // ShowPage makes the objects log their flag and surface passes as well as the mouse
        // notice. Only the log is cleared here: an object's `received` list keeps what came in, so
        // tests that index it from 0 clear it first.
        view.ShowPage();
        log.clear();
    }

    // The order of these members matters. `page` must be set before `instance` is built from it,
    // and destruction runs backwards: the view goes before the instance it points to, and the log
    // outlives the instance whose objects write to it.
    TestPlayer player;
    Log log;
    VRSPlayerChapter chapter{MakeClassCode(0, 2), 1};
    VRSPlayerPage* page = new VRSPlayerPage(MakeClassCode(0, 4), 7);
    VRSPageInstance instance{page};
    TestRunView view;
};

// One click on a page built from `layers`: `log` is what the objects must receive, in order, and
// `consumed` is what the handler must return.
struct ClickCase {
    const char* name;
    std::vector<TestGraphicalObject::Layer> layers; // back to front
    POINT at;
    Log log;
    bool consumed;
};

// In the first case (60, 60) lies in both rectangles, and front consumes the click, so back never
// hears of it. In the edge case (100, 40) misses both objects: left spans x from 0 to 99, and
// below has x = 100 inside but spans y only from 0 to 39. With `insidePrevious` a layer becomes a
// child of the one before it, and the child is asked before its parent.
const ClickCase clickCases[] = {
    {"FrontConsumes",
     {{.name = "back", .rect = {0, 0, 100, 100}}, {.name = "front", .rect = {50, 50, 150, 150}}},
     {60, 60},
     {"front 2"},
     true},
    {"BackOnlyWhenFrontDoesNotConsume",
     {{.name = "back", .rect = {0, 0, 100, 100}}, {.name = "front", .rect = {50, 50, 150, 150}, .consumes = false}},
     {60, 60},
     {"front 2", "back 2"},
     true},
    {"OnlyObjectsUnderThePoint",
     {{.name = "back", .rect = {0, 0, 100, 100}, .consumes = false},
      {.name = "front", .rect = {50, 50, 150, 150}, .consumes = false}},
     {20, 20},
     {"back 2"},
     false},
    {"RightAndBottomEdgesAreOutside",
     {{.name = "left", .rect = {0, 0, 100, 100}, .consumes = false},
      {.name = "below", .rect = {100, 0, 200, 40}, .consumes = false}},
     {100, 40},
     {},
     false},
    {"HiddenObjectsAreHit",
     {{.name = "back", .rect = {0, 0, 100, 100}}, {.name = "hidden", .rect = {0, 0, 100, 100}, .visible = false}},
     {10, 10},
     {"hidden 2"},
     true},
    {"AChildBeforeItsParent",
     {{.name = "other", .rect = {0, 0, 100, 100}, .consumes = false},
      {.name = "parent", .rect = {0, 0, 100, 100}, .consumes = false},
      {.name = "child", .rect = {10, 10, 50, 50}, .insidePrevious = true, .consumes = false}},
     {20, 20},
     {"child 2", "parent 2", "other 2"},
     false},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ClickCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class InputDispatchClicks : public InputDispatch, public testing::WithParamInterface<ClickCase> {};

TEST_P(InputDispatchClicks, ReachTheObjectsUnderThePointFrontToBack) {
    const ClickCase& c = GetParam();
    TestGraphicalObject::AddLayers(instance, c.layers, log);
    Show();
    EXPECT_EQ(view.OnLButtonDown(0, At(c.at.x, c.at.y)), c.consumed);
    EXPECT_EQ(log, c.log);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, InputDispatchClicks, testing::ValuesIn(clickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The action code also serves as the x position, so each message arrives at a point of its own,
// such as (2, 30) for the left press. A point kept from the message before would show up as a
// mismatch.
TEST_F(InputDispatch, EachButtonMessageSendsItsCodeAtItsPointOverThePageRect) {
    const struct {
        Handler handler;
        int32_t code;
    } cases[] = {
        {&VRSRunView::OnLButtonDown, VRSActionCode::LeftButtonDown},
        {&VRSRunView::OnLButtonUp, VRSActionCode::LeftButtonUp},
        {&VRSRunView::OnLButtonDblClk, VRSActionCode::LeftDoubleClick},
        {&VRSRunView::OnRButtonDown, VRSActionCode::RightButtonDown},
        {&VRSRunView::OnRButtonUp, VRSActionCode::RightButtonUp},
        {&VRSRunView::OnRButtonDblClk, VRSActionCode::RightDoubleClick},
    };
    TestGraphicalObject* object = Add("object", PageRect);
    Show();
    for (const auto& c : cases) {
        object->received.clear();
        EXPECT_TRUE((view.*c.handler)(0, At(c.code, 30)));
        // An ASSERT, as the next line reads element 0 and must not run on an empty list.
        ASSERT_EQ(object->received.size(), 1u) << "code " << c.code;
        const TestGraphicalObject::Received& got = object->received[0];
        EXPECT_EQ(got.code, c.code);
        EXPECT_EQ(got.receiver, object->GetCode());
        EXPECT_EQ(got.view, VRSObjectCode(0, 3, 1));
        EXPECT_EQ(got.page, VRSObjectCode(0, 4, 7));
        EXPECT_EQ(got.point.x, c.code);
        EXPECT_EQ(got.point.y, 30);
        EXPECT_EQ(got.rect, PageRect);
    }
}

// The position is the low and the high word of lParam, unsigned, less the
// offset of a centred page.
TEST_F(InputDispatch, ClientPositionsBecomePagePoints) {
    // The 400 x 300 page is centred in 640 x 480, so the offset is (640 - 400) / 2 = 120 across
    // and (480 - 300) / 2 = 90 down.
    view.Layout(640, 480, false, true);
    ASSERT_EQ(view.GetPageOffset().x, 120);
    ASSERT_EQ(view.GetPageOffset().y, 90);
    // A position left of or above the page gives negative page coordinates: (0, 0) becomes (-120,
    // -90). The last case has the top bit set in both words: read as unsigned, x is 65535 - 120 =
    // 65415, while a signed reading would give -1 - 120 = -121.
    const struct {
        LPARAM lParam;
        POINT point;
    } cases[] = {
        {At(130, 100), {10, 10}},
        {At(0, 0), {-120, -90}},
        {MAKELPARAM(0xFFFF, 0x8000), {0xFFFF - 120, 0x8000 - 90}},
    };
    // The page has no objects here. What is checked is the point the view itself keeps, which a
    // click updates even when nothing is hit.
    for (const auto& c : cases) {
        view.OnRButtonDblClk(0, c.lParam);
        EXPECT_EQ(view.GetMousePoint().x, c.point.x) << std::hex << c.lParam;
        EXPECT_EQ(view.GetMousePoint().y, c.point.y) << std::hex << c.lParam;
    }
}

TEST_F(InputDispatch, TheCaptureObjectAloneGetsEveryClickAndAnswersForIt) {
    // Both clicks land on this object and outside the captor's rectangle, yet it must stay silent,
    // even when the captor does not consume the click.
    Add("under", {0, 0, 100, 100});
    TestGraphicalObject* captor = Add("captor", {300, 200, 400, 300});
    captor->consumes = false;
    Show();
    view.SetCaptureObject(captor);
    EXPECT_FALSE(view.OnLButtonDown(0, At(10, 10)));
    captor->consumes = true;
    EXPECT_TRUE(view.OnLButtonUp(0, At(20, 20)));
    EXPECT_EQ(log, (Log{"captor 2", "captor 3"}));
}

TEST_F(InputDispatch, TheCaptureIsLostToAnotherObjectOrByReleaseOfItsHolderOnly) {
    TestGraphicalObject* first = Add("first", PageRect);
    TestGraphicalObject* second = Add("second", PageRect);
    Show();
    // Taking a capture that nobody holds sends no notice. The first notice comes when `second`
    // takes it from `first`.
    view.SetCaptureObject(first);
    EXPECT_TRUE(log.empty());
    view.SetCaptureObject(second);
    EXPECT_EQ(log, (Log{"first 17"}));
    EXPECT_EQ(view.GetCaptureObject(), second);
    // Neither call names the current holder, so `second` keeps the capture and hears nothing.
    view.ReleaseCaptureObject(first);
    view.ReleaseCaptureObject(nullptr);
    EXPECT_EQ(log, (Log{"first 17"}));
    view.ReleaseCaptureObject(second);
    EXPECT_EQ(log, (Log{"first 17", "second 17"}));
    EXPECT_EQ(view.GetCaptureObject(), nullptr);
}

// An object that lets go of the capture or the focus when told it lost it
// is told once.
TEST_F(InputDispatch, AnObjectMayLetGoAgainWhileHearingItLostTheCaptureOrTheFocus) {
    TestGraphicalObject* object = Add("object", PageRect);
    Show();
    // Each branch calls back into the view while the view is still delivering the notice. The view
    // must already have forgotten the object by then: if it still held it, the nested call would
    // send the same notice again, and so on without end. The handler is set after Show, so it does
    // not run for the mouse notice sent there.
    object->onReceive = [this, object](VRSObjectAction& action) {
        if (action.GetActionCode() == VRSActionCode::CaptureLost)
            view.ReleaseCaptureObject(object);
        else
            view.SetFocusObject(nullptr);
    };
    view.SetCaptureObject(object);
    view.ReleaseCaptureObject(object);
    view.SetFocusObject(object);
    view.SetFocusObject(nullptr);
    EXPECT_EQ(log, (Log{"object 17", "object 16"}));
    EXPECT_EQ(view.GetFocusObject(), nullptr);
}

TEST_F(InputDispatch, EverySetFocusTellsTheFocusObjectItLostTheFocusFirst) {
    TestGraphicalObject* a = Add("a", PageRect);
    TestGraphicalObject* b = Add("b", PageRect);
    Show();
    // Puts the mouse at (12, 34), the point that the later notices are expected to carry. The
    // entries this click logs are then thrown away.
    view.OnLButtonDblClk(0, At(12, 34));
    log.clear();
    view.SetFocusObject(a);
    EXPECT_TRUE(log.empty());
    // Setting the same object again still tells it that it lost the focus, which accounts for the
    // first of the two "a 16" entries. The second comes when `b` takes over.
    view.SetFocusObject(a);
    view.SetFocusObject(b);
    view.SetFocusObject(nullptr);
    EXPECT_EQ(log, (Log{"a 16", "a 16", "b 16"}));
    const TestGraphicalObject::Received& notice = b->received.back();
    EXPECT_EQ(notice.point.x, 12);
    EXPECT_EQ(notice.point.y, 34);
    EXPECT_EQ(notice.rect, PageRect);
    EXPECT_EQ(notice.receiver, b->GetCode());
}

TEST_F(InputDispatch, KeyActionsCarryTheLowWordOfTheKeyAndTheWholeKeyData) {
    // The first two keys have bits above the low word, which must be dropped: 0x10041 arrives as
    // 0x41 and 0x20070 as 0x70.
    const struct {
        Handler handler;
        int32_t code;
        WPARAM wParam;
        uint16_t key;
    } cases[] = {
        {&VRSRunView::OnKeyDown, VRSActionCode::KeyDown, 0x10041, 0x41},
        {&VRSRunView::OnKeyUp, VRSActionCode::KeyUp, 0x20070, 0x70},
        {&VRSRunView::OnChar, VRSActionCode::Character, 0xE9, 0xE9},
    };
    // The top bit is set, so the comparison below also shows that all 32 bits survive, the highest
    // one included.
    const LPARAM keyData = static_cast<LPARAM>(0xC01E0001u);
    TestGraphicalObject* object = Add("object", {0, 0, 1, 1});
    Show();
    for (const auto& c : cases) {
        object->received.clear();
        EXPECT_TRUE((view.*c.handler)(c.wParam, keyData));
        ASSERT_EQ(object->received.size(), 1u) << "code " << c.code;
        const TestGraphicalObject::Received& got = object->received[0];
        EXPECT_EQ(got.code, c.code);
        EXPECT_EQ(got.key, c.key);
        EXPECT_EQ(got.keyData, 0xC01E0001u);
        EXPECT_EQ(got.receiver, object->GetCode());
        EXPECT_EQ(got.view, VRSObjectCode(0, 3, 1));
        EXPECT_EQ(got.page, VRSObjectCode(0, 4, 7));
    }
}

// Keys go to every object, hidden or far from the mouse, the focus object
// first and not again.
TEST_F(InputDispatch, KeysReachTheFocusObjectFirstThenTheOthersFrontToBack) {
    const struct {
        bool focusConsumes;
        Log log;
    } cases[] = {
        {false, {"middle 9", "front 9", "back 9"}},
        {true, {"middle 9"}},
    };
    TestGraphicalObject* back = Add("back", {0, 0, 1, 1});
    TestGraphicalObject* middle = Add("middle", {0, 0, 1, 1});
    TestGraphicalObject* front = Add("front", {300, 200, 400, 300});
    // Hidden, yet still expected in the log: unlike mouse moves, keys do not pass over invisible
    // objects.
    back->visible = false;
    for (TestGraphicalObject* object : {back, middle, front})
        object->consumes = false;
    Show();
    view.SetFocusObject(middle);
    for (const auto& c : cases) {
        log.clear();
        // Only the focus object's answer varies. The others never consume, so a true result from
        // the handler can come from nowhere else.
        middle->consumes = c.focusConsumes;
        EXPECT_EQ(view.OnKeyDown('A', 0), c.focusConsumes);
        EXPECT_EQ(log, c.log) << "focus consumes " << c.focusConsumes;
    }
}

// A focus object that hands the focus on while it hears of the key keeps
// the one key it had; the walk after it leaves out the object that had the
// focus when the key came, and the new focus object hears of the key there.
TEST_F(InputDispatch, AKeyThatMovesTheFocusReachesEveryObjectOnce) {
    TestGraphicalObject* back = Add("back", {0, 0, 1, 1});
    TestGraphicalObject* middle = Add("middle", {0, 0, 1, 1});
    TestGraphicalObject* front = Add("front", {0, 0, 1, 1});
    for (TestGraphicalObject* object : {back, middle, front})
        object->consumes = false;
    // The check for KeyDown matters because this object also hears of its own loss of the focus.
    // Without it, that notice would set the focus once more from inside the first change.
    middle->onReceive = [this, front](VRSObjectAction& action) {
        if (action.GetActionCode() == VRSActionCode::KeyDown)
            view.SetFocusObject(front);
    };
    Show();
    view.SetFocusObject(middle);
    log.clear();
    EXPECT_FALSE(view.OnKeyDown('A', 0));
    // "middle 16" comes second because the focus moves while middle is still handling the key. The
    // walk then goes front to back: front hears the key although it now has the focus, middle is
    // left out, and back comes last.
    EXPECT_EQ(log, (Log{"middle 9", "middle 16", "front 9", "back 9"}));
    EXPECT_EQ(view.GetFocusObject(), front);
}

TEST_F(InputDispatch, EscapeQuitsWithThePublicationsFlagAndReachesNoObject) {
    const struct {
        const char* name;
        bool escapeQuits;
        Handler handler;
        WPARAM key;
        int32_t exits;
        Log log;
    } cases[] = {
        {"escape down", true, &VRSRunView::OnKeyDown, VK_ESCAPE, 1, {}},
        {"escape down without the flag", false, &VRSRunView::OnKeyDown, VK_ESCAPE, 0, {"focus 9", "other 9"}},
        {"another key", true, &VRSRunView::OnKeyDown, VK_SPACE, 0, {"focus 9", "other 9"}},
        {"escape up", true, &VRSRunView::OnKeyUp, VK_ESCAPE, 0, {"focus 10", "other 10"}},
    };
    auto* publication = new VRSPlayerPublication(MakeClassCode(0, 1), 1);
    player.SetPublication(publication);
    TestGraphicalObject* focus = Add("focus", PageRect);
    TestGraphicalObject* other = Add("other", PageRect);
    // As neither object consumes, a handler that returns true can only have done so because of the
    // quit. The comparison with `exits == 1` below relies on this.
    focus->consumes = other->consumes = false;
    Show();
    view.SetFocusObject(focus);
    for (const auto& c : cases) {
        log.clear();
        player.exitRequests = 0;
        // The flag is rewritten on the same publication for each case, so the view has to look at
        // it when the key arrives and not only when the page is shown.
        publication->GetProperties()->flags = c.escapeQuits ? uint32_t{VRSPublication::EscapeQuitsFlag} : 0u;
        EXPECT_EQ((view.*c.handler)(c.key, 0), c.exits == 1) << c.name;
        EXPECT_EQ(player.exitRequests, c.exits) << c.name;
        EXPECT_EQ(log, c.log) << c.name;
    }
}

TEST_F(InputDispatch, LosingTheKeyboardFocusReleasesWhatIsHeld) {
    // The releases come in a fixed order, left button, right button, then key, whatever the order
    // of the presses: "everything" presses them the other way round.
    const struct {
        const char* name;
        std::vector<Handler> pressed;
        Log log;
    } cases[] = {
        {"left button", {&VRSRunView::OnLButtonDown}, {"object 3"}},
        {"everything", {&VRSRunView::OnKeyDown, &VRSRunView::OnRButtonDown, &VRSRunView::OnLButtonDown},
         {"object 3", "object 6", "object 10"}},
        {"released before", {&VRSRunView::OnLButtonDown, &VRSRunView::OnLButtonUp}, {}},
        {"key released before", {&VRSRunView::OnKeyDown, &VRSRunView::OnKeyUp}, {}},
        {"nothing", {}, {}},
    };
    TestGraphicalObject* object = Add("object", PageRect);
    Show();
    // Key and mouse handlers get the same arguments. For a mouse handler the lParam reads as x = 1
    // and y = 0x25 = 37, which is inside the object, so the presses land.
    for (const auto& c : cases) {
        for (Handler press : c.pressed)
            (view.*press)('K', static_cast<LPARAM>(0x00250001));
        log.clear();
        object->received.clear();
        EXPECT_FALSE(view.OnKillFocus(0, 0)) << c.name;
        view.OnKillFocus(0, 0); // nothing is held any more
        EXPECT_EQ(log, c.log) << c.name;
        // The key release made up by the view must carry the key and the key data of the press it
        // ends.
        for (const TestGraphicalObject::Received& got : object->received)
            if (got.code == VRSActionCode::KeyUp) {
                EXPECT_EQ(got.key, 'K') << c.name;
                EXPECT_EQ(got.keyData, 0x00250001u) << c.name;
            }
    }
}

TEST_F(InputDispatch, MovesAndCursorRefreshesReachEveryVisibleObjectWherever) {
    Add("back", {0, 0, 10, 10});
    Add("hidden", {0, 0, 10, 10})->visible = false;
    Add("far", {300, 200, 400, 300})->consumes = false;
    Show();
    EXPECT_TRUE(view.OnMouseMove(0, At(5, 5)));
    // Moves (8) go front to back and cursor refreshes (22) back to front. `back` keeps its default
    // of consuming and is still followed by `far` in the second pass, so consuming does not end
    // it, and the position plays no part.
    EXPECT_EQ(log, (Log{"far 8", "back 8", "back 22", "far 22"}));
    log.clear();
    // A move to the point where the mouse already is sends nothing to the objects, but the handler
    // still answers true.
    EXPECT_TRUE(view.OnMouseMove(0, At(5, 5)));
    EXPECT_TRUE(log.empty()) << "a move to the same point";
}

TEST_F(InputDispatch, ARequestedRefreshTellsTheObjectsOfTheSamePointAtTheNextUpdate) {
    TestGraphicalObject* object = Add("object", PageRect);
    Show();
    view.OnMouseMove(0, At(5, 6));
    log.clear();
    object->received.clear();
    // The request stands in for a real move, which the view would drop because the point has not
    // changed. The first Update uses it up, so the second one sends nothing.
    view.RequestMouseRefresh();
    view.Update();
    view.Update();
    EXPECT_EQ(log, (Log{"object 8", "object 22"}));
    EXPECT_EQ(object->received[0].point.x, 5);
    EXPECT_EQ(object->received[0].point.y, 6);
}

// Clicks alone, and the view's own refresh of the mouse, are no input.
TEST_F(InputDispatch, MovesAndKeysDownAreInput) {
    const struct {
        const char* name;
        Handler handler;
        bool noInput;
    } cases[] = {
        {"move", &VRSRunView::OnMouseMove, false},
        {"key down", &VRSRunView::OnKeyDown, false},
        {"click", &VRSRunView::OnLButtonDown, true},
        {"key up", &VRSRunView::OnKeyUp, true},
    };
    Add("object", PageRect);
    Show();
    for (const auto& c : cases) {
        // Asking also resets the answer, so this call starts each case afresh. The refresh that
        // follows reaches the object but must not count as input, as the click and key up cases
        // show by still expecting true.
        view.TestAndSetNoInput();
        view.RequestMouseRefresh();
        view.Update();
        (view.*c.handler)('A', At(c.name[0], 1));
        EXPECT_EQ(view.TestAndSetNoInput(), c.noInput) << c.name;
        EXPECT_TRUE(view.TestAndSetNoInput()) << c.name << ", asked again";
    }
}

TEST_F(InputDispatch, AnExceptionFromAnObjectLeavesTheWalkAndReachesTheCaller) {
    const struct {
        const char* name;
        Handler handler;
    } cases[] = {
        {"click", &VRSRunView::OnLButtonDown},
        {"key", &VRSRunView::OnChar},
        {"move", &VRSRunView::OnMouseMove},
    };
    TestGraphicalObject* back = Add("back", PageRect);
    TestGraphicalObject* parent = Add("parent", PageRect);
    TestGraphicalObject* thrower = Add("thrower", PageRect, parent);
    Show();
    // Set only after Show, because the mouse notice sent while showing the page would otherwise
    // throw outside EXPECT_THROW.
    thrower->onReceive = [](VRSObjectAction&) { throw std::runtime_error("object failed"); };
    for (const auto& c : cases) {
        back->received.clear();
        EXPECT_THROW((view.*c.handler)('A', At(c.name[0], 2)), std::runtime_error) << c.name;
        // The thrower, a child of the front object, is reached first, so the exception ends the
        // walk before `back` has its turn.
        EXPECT_TRUE(back->received.empty()) << c.name;
        // The walk was inside both containers when the exception passed through: the page
        // instance, and the parent that holds the thrower.
        for (VRSRecursiveObjectContainer* node : {static_cast<VRSRecursiveObjectContainer*>(&instance),
                                                  static_cast<VRSRecursiveObjectContainer*>(parent)}) {
            // The vector keeps the cursors alive, so that MaxWalks of them are open on one
            // container at the same time. If the interrupted walk had kept its place, the last
            // Begin would fail. They are destroyed before the next container is checked.
            std::vector<std::unique_ptr<VRSContainerCursor>> walks;
            for (int i = 0; i < VRSRecursiveObjectContainer::MaxWalks; ++i) {
                walks.push_back(std::make_unique<VRSContainerCursor>(node));
                EXPECT_TRUE(walks.back()->Begin()) << c.name << ": a cursor still taken";
            }
        }
    }
}

// A page that leaves the view takes its focus and capture objects along;
// they are not told, as they may be gone.
TEST_F(InputDispatch, APageThatLeavesTakesItsFocusAndCaptureAlong) {
    TestGraphicalObject* focus = Add("focus", PageRect);
    TestGraphicalObject* captor = Add("captor", PageRect);
    view.SetPageInstance(&instance);
    Show();
    view.SetFocusObject(focus);
    view.SetCaptureObject(captor);
    view.LeavePage(&instance);
    // The log must stay empty here, whereas SetFocusObject(nullptr) or ReleaseCaptureObject would
    // have sent a 16 or a 17.
    EXPECT_EQ(view.GetFocusObject(), nullptr);
    EXPECT_EQ(view.GetCaptureObject(), nullptr);
    EXPECT_TRUE(log.empty());
}

// The objects still to come belong to a page no longer shown.
TEST_F(InputDispatch, AnObjectThatLeavesThePageEndsTheWalk) {
    const struct {
        const char* name;
        Handler handler;
        Log log;
    } cases[] = {
        {"click", &VRSRunView::OnLButtonDown, {"front 2"}},
        {"key to the focus object", &VRSRunView::OnKeyDown, {"front 9"}},
    };
    for (const auto& c : cases) {
        // Each case builds its own objects. The previous case ended with the instance out of the
        // view, so it has to be set again below before the page is shown.
        instance.DeleteObjects();
        Add("back", PageRect);
        TestGraphicalObject* front = Add("front", PageRect);
        // Not consuming matters: otherwise the walk would stop at front anyway, and the silence of
        // back would prove nothing about leaving the page.
        front->consumes = false;
        view.SetPageInstance(&instance);
        Show();
        view.SetFocusObject(front);
        front->onReceive = [this](VRSObjectAction&) { view.LeavePage(&instance); };
        log.clear();
        EXPECT_FALSE((view.*c.handler)('A', At(1, 1))) << c.name;
        EXPECT_EQ(log, c.log) << c.name;
        // Makes sure that the view holds no pointer to `front` when the next round deletes the
        // page's objects.
        view.SetFocusObject(nullptr);
    }
}

TEST_F(InputDispatch, WithoutAPageNothingIsDelivered) {
    // A mouse move is answered with true even without a page, the other messages with false.
    const struct {
        Handler handler;
        bool answer;
    } cases[] = {
        {&VRSRunView::OnLButtonDown, false}, {&VRSRunView::OnRButtonUp, false}, {&VRSRunView::OnKeyDown, false},
        {&VRSRunView::OnChar, false},        {&VRSRunView::OnMouseMove, true},
    };
    TestGraphicalObject* object = Add("object", PageRect);
    Show();
    // The object has the focus when the page leaves, so the two key cases also show that it is no
    // longer reached through the focus.
    view.SetFocusObject(object);
    view.LeavePage(&instance);
    log.clear();
    for (const auto& c : cases)
        EXPECT_EQ((view.*c.handler)('A', At(7, 7)), c.answer);
    EXPECT_TRUE(log.empty());
}

TEST_F(InputDispatch, ShowingThePageComputesTheFlagsThenRebuildsTheSurfaces) {
    TestGraphicalObject* parent = Add("parent", PageRect);
    Add("child", PageRect, parent);
    Add("other", PageRect)->visible = false;
    // Called directly and not through Show, which would empty the log that is examined here.
    view.ShowPage();
    // Three objects times two passes make six entries, and the mouse notice that follows them is
    // cut off. Both passes go back to front with a parent before its child, the reverse of a
    // click, and take in the hidden object too.
    const Log passes(log.begin(), log.begin() + 6);
    EXPECT_EQ(passes, (Log{"parent flags", "child flags", "other flags", "parent surfaces", "child surfaces",
                           "other surfaces"}));
}

// Clicks and notices carry every modifier held; moves and cursor refreshes
// only Alt.
TEST_F(InputDispatch, ModifierBitsSayWhichOfCtrlAltAndShiftAreHeld) {
    using Bits = VRSGraphicalObjectAction;
    const struct {
        uint32_t held;
        uint32_t moveBits;
    } cases[] = {
        {0, 0},
        {Bits::Ctrl, 0},
        {Bits::Alt, Bits::Alt},
        {Bits::Shift, 0},
        {Bits::Ctrl | Bits::Alt | Bits::Shift, Bits::Alt},
    };
    TestGraphicalObject* object = Add("object", PageRect);
    Show();
    // The move in each round goes one point beyond the click, for instance a click at x = 1 and a
    // move to x = 2, since a move to an unchanged point would send nothing.
    int32_t x = 1;
    for (const auto& c : cases) {
        object->received.clear();
        view.heldModifiers = c.held;
        view.OnLButtonDown(0, At(x, 1));
        view.OnMouseMove(0, At(++x, 1));
        view.SetFocusObject(object);
        view.SetFocusObject(nullptr);
        // The four are the click, the move, its cursor refresh and the focus notice. Giving the
        // object the focus adds none, as no object had it before.
        ASSERT_EQ(object->received.size(), 4u);
        EXPECT_EQ(object->received[0].modifiers, c.held) << "click, held " << c.held;
        EXPECT_EQ(object->received[1].modifiers, c.moveBits) << "move, held " << c.held;
        EXPECT_EQ(object->received[2].modifiers, c.moveBits) << "refresh, held " << c.held;
        EXPECT_EQ(object->received[3].modifiers, c.held) << "focus lost, held " << c.held;
    }
}

// A hidden window that does what the default window procedure does: it can
// take the keyboard focus of this thread without taking the display's focus
// from the programs of other tests.
HWND MakeWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "InputDispatchTestWindow";
    RegisterClassA(&windowClass); // a second time fails, and the class is there
    return CreateWindowA(windowClass.lpszClassName, "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                         windowClass.hInstance, nullptr);
}

// A view on a window of its own that a test can focus.
class WindowedRunView : public VRSRunView {
public:
    explicit WindowedRunView(HWND window) : VRSRunView(2) { SetWindow(window); }
};

TEST_F(InputDispatch, APressOfTheLeftButtonGivesTheViewWindowTheKeyboardFocus) {
    HWND viewWindow = MakeWindow();
    HWND otherWindow = MakeWindow();
    ASSERT_TRUE(viewWindow && otherWindow);
    {
        // The inner block ends the view's life before its window is destroyed.
        WindowedRunView windowed(viewWindow);
        SetFocus(otherWindow);
        ASSERT_EQ(GetFocus(), otherWindow);
        // The right button has to come first: after the left one the focus would already be on the
        // view's window, and the check that it stays on the other window could not hold.
        windowed.OnRButtonDown(0, At(1, 1));
        EXPECT_EQ(GetFocus(), otherWindow) << "the right button";
        windowed.OnLButtonDown(0, At(1, 1));
        EXPECT_EQ(GetFocus(), viewWindow);
    }
    DestroyWindow(otherWindow);
    DestroyWindow(viewWindow);
}

} // namespace
