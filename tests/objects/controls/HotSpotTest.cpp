/*
 * Checks the input handling of hot spots, and of buttons where they share it: triggers,
 * pass-through, auto-repeat, capture and focus, stored records, copies and cursors. Most tests
 * start from TableHotSpot, read it into a player object, show the page and feed it steps. Send
 * takes a step through the view and tells whether it was consumed, while Deliver hands an action
 * straight to one object. Results are read from the fired codes, the pointer state and the view.
 * Objects are added before the page is shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSActionContext.h"
#include "core/behaviour/VRSGraphicalObjectAction.h"
#include "tests/objects/controls/HotSpotTestBase.h"
#include "tests/support/TestGraphicalObject.h"

namespace {

using Codes = std::vector<int32_t>;
using Steps = std::vector<HotSpotTestBase::Step>;

constexpr uint32_t Ctrl = VRSGraphicalObjectAction::Ctrl;
constexpr uint32_t Alt = VRSGraphicalObjectAction::Alt;
constexpr uint32_t Shift = VRSGraphicalObjectAction::Shift;
constexpr uint16_t KeyA = 'A';
// Higher than the mouse codes of the table, the largest of which is 0x71 or 113, so a key's
// trigger cannot be mistaken for a gesture's.
constexpr int32_t KeyAAction = 1000;

// Every trigger of the table's cases, each sending its own code.
std::vector<StoredTrigger> TableTriggers() {
    std::vector<StoredTrigger> triggers;
    // The low hex digit is the gesture: 1 to 3 are left down, up and double click, 4 to 6 the same
    // for the right button, 7 enter and 8 leave. The high digit adds the modifiers: 0x10 Ctrl,
    // 0x20 Alt, 0x40 Shift. Shift with a left up is thus 0x42, and a left down with all three is
    // 0x71.
    for (uint16_t code : {1, 2, 3, 4, 5, 6, 7, 8, 0x11, 0x14, 0x27, 0x28, 0x42, 0x46, 0x71})
        triggers.push_back({StoredTrigger::Mouse, code, code});
    triggers.push_back({StoredTrigger::Keyboard, KeyA, KeyAAction});
    return triggers;
}

// The hot spot lies over (10, 10, 30, 20); (15, 15) and (16, 16) are inside
// it, (35, 15) and (5, 5) outside.
HotSpotFields TableHotSpot() {
    HotSpotFields fields;
    fields.graphical.left = 10, fields.graphical.top = 10, fields.graphical.right = 30, fields.graphical.bottom = 20;
    fields.graphical.triggers = TableTriggers();
    return fields;
}

class HotSpotTest : public HotSpotTestBase {};

// One row of the trigger table: the steps sent through the view, the codes they must fire in that
// order, and the pointer state after the last step.
struct TriggerCase {
    const char* name;
    Steps steps;
    Codes fired;
    VRSHotSpot::PointerState state;
};

using H = HotSpotTestBase;

// An up fires only when its own button is the one held. In PressMoveOffAndRelease the leave, 8,
// ends the press, so the up outside adds nothing to 7, 1, 8. A double click does not start a press
// either: the second up of a double click finds the state Inside and fires nothing. A down that
// comes without a move fires no enter, yet its release leaves the state Inside.
const TriggerCase triggerCases[] = {
    {"EnterAndLeave", {{H::Move, 5, 5}, {H::Move, 15, 15}, {H::Move, 16, 16}, {H::Move, 35, 15}}, {7, 8},
     VRSHotSpot::Outside},
    {"Click", {{H::Move, 15, 15}, {H::LeftDown, 15, 15}, {H::LeftUp, 15, 15}}, {7, 1, 2}, VRSHotSpot::Inside},
    {"PressMoveOffAndRelease", {{H::Move, 15, 15}, {H::LeftDown, 15, 15}, {H::Move, 35, 15}, {H::LeftUp, 35, 15}},
     {7, 1, 8}, VRSHotSpot::Outside},
    {"DoubleClickFiresOnceAndTheLastUpNothing",
     {{H::Move, 15, 15}, {H::LeftDown, 15, 15}, {H::LeftUp, 15, 15}, {H::LeftDouble, 15, 15}, {H::LeftUp, 15, 15}},
     {7, 1, 2, 3}, VRSHotSpot::Inside},
    {"RightClickAndDoubleClick",
     {{H::Move, 15, 15}, {H::RightDown, 15, 15}, {H::RightUp, 15, 15}, {H::RightDouble, 15, 15}},
     {7, 4, 5, 6}, VRSHotSpot::Inside},
    {"DownWithoutEnterRunsTheDownRow", {{H::LeftDown, 15, 15}, {H::LeftUp, 15, 15}}, {1, 2}, VRSHotSpot::Inside},
    {"RightUpWhileTheLeftIsHeldFiresNothing",
     {{H::LeftDown, 15, 15}, {H::RightUp, 15, 15}, {H::LeftUp, 15, 15}}, {1, 2}, VRSHotSpot::Inside},
    {"UpWithoutADownFiresNothing", {{H::LeftUp, 15, 15}, {H::RightUp, 15, 15}}, {}, VRSHotSpot::Outside},
    {"CtrlDown", {{H::LeftDown, 15, 15, Ctrl}}, {0x11}, VRSHotSpot::LeftHeld},
    {"ShiftClick", {{H::LeftDown, 15, 15}, {H::LeftUp, 15, 15, Shift}}, {1, 0x42}, VRSHotSpot::Inside},
    {"EveryModifier", {{H::LeftDown, 15, 15, Ctrl | Alt | Shift}}, {0x71}, VRSHotSpot::LeftHeld},
    // Moves carry the Alt key alone.
    {"AltShiftEnterIsAnAltEnter", {{H::Move, 15, 15, Alt | Shift}, {H::Move, 35, 15, Alt | Shift}}, {0x27, 0x28},
     VRSHotSpot::Outside},
    {"ShiftRightDoubleClick", {{H::RightDouble, 15, 15, Shift}}, {0x46}, VRSHotSpot::Outside},
};

class HotSpotTriggers : public HotSpotTest, public testing::WithParamInterface<TriggerCase> {};

} // namespace

// Stored triggers match the gesture and the modifiers exactly.
TEST_P(HotSpotTriggers, FromTheViewsMouseActions) {
    const TriggerCase& c = GetParam();
    VRSPlayerSimpleHotSpot* hotSpot = AddHotSpot(TableHotSpot());
    Show();
    for (const Step& step : c.steps)
        Send(step);
    EXPECT_EQ(Fired(), c.fired);
    EXPECT_EQ(hotSpot->GetPointerState(), c.state);
}

// The last argument names each test after its row, so the names in a table must be unique and hold
// only characters that are valid in a test name.
INSTANTIATE_TEST_SUITE_P(Table, HotSpotTriggers, testing::ValuesIn(triggerCases),
                         [](const testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.name); });

namespace {

// One row of the pass-through table, for a single input sent to a hot spot that lies in front of
// another object.
struct PassCase {
    const char* name;
    // A set bit lets one kind of input go on: 0x01 downs, 0x02 ups, 0x20 left double clicks, 0x40
    // right double clicks. Moves have 0x10.
    uint8_t passThrough;
    // Brings the hot spot into the state that the case needs, such as a held button before an up.
    Steps before;
    HotSpotTestBase::Step input;
    bool consumed;
};

// What is stopped depends on the kind of input, not on whether a trigger fires. With 0xFD,
// everything but the ups bit, a right up is consumed while the left button is held, although it
// fires nothing.
const PassCase passCases[] = {
    {"DefaultPassesDowns", 0xFF, {}, {H::LeftDown, 15, 15}, false},
    {"NoneStopsDowns", 0x00, {}, {H::RightDown, 15, 15}, true},
    {"DownsBitPassesDowns", 0x01, {}, {H::LeftDown, 15, 15}, false},
    {"OtherBitsStopDowns", 0xFE, {}, {H::LeftDown, 15, 15}, true},
    {"DefaultPassesUps", 0xFF, {{H::LeftDown, 15, 15}}, {H::LeftUp, 15, 15}, false},
    {"NoneStopsUps", 0x00, {{H::LeftDown, 15, 15}}, {H::LeftUp, 15, 15}, true},
    {"UpsBitPassesUps", 0x02, {{H::RightDown, 15, 15}}, {H::RightUp, 15, 15}, false},
    {"NoneStopsAnUpInside", 0x00, {{H::Move, 15, 15}}, {H::RightUp, 15, 15}, true},
    {"AnUpOfTheOtherButtonIsStillAnUp", 0xFD, {{H::LeftDown, 15, 15}}, {H::RightUp, 15, 15}, true},
    {"NoneStopsLeftDoubleClicks", 0x00, {}, {H::LeftDouble, 15, 15}, true},
    {"LeftDoubleClickBit", 0x20, {}, {H::LeftDouble, 15, 15}, false},
    {"NoneStopsRightDoubleClicks", 0x00, {}, {H::RightDouble, 15, 15}, true},
    {"RightDoubleClickBit", 0x40, {}, {H::RightDouble, 15, 15}, false},
    {"LeftBitDoesNotPassRightDoubleClicks", 0x20, {}, {H::RightDouble, 15, 15}, true},
};

class HotSpotPassThrough : public HotSpotTest, public testing::WithParamInterface<PassCase> {};

} // namespace

// What the front hot spot does not consume reaches the object behind it.
TEST_P(HotSpotPassThrough, LetsTheInputGoOnBehind) {
    const PassCase& c = GetParam();
    std::vector<std::string> log;
    TestGraphicalObject* behind = TestGraphicalObject::Add(view.instance, "behind", {0, 0, 40, 30}, log);
    // If this object consumed input, Send would return true even for clicks that the hot spot had
    // let through.
    behind->consumes = false;
    HotSpotFields fields = TableHotSpot();
    fields.passThrough = c.passThrough;
    AddHotSpot(fields);
    Show();
    for (const Step& step : c.before)
        Send(step);
    // Drops what the preparing steps left here, so that only the tested input is looked at.
    behind->received.clear();
    EXPECT_EQ(Send(c.input), c.consumed);
    // After each click the view tells every object of the mouse again.
    const bool clickBehind = std::any_of(behind->received.begin(), behind->received.end(), [](const auto& action) {
        // Without this filter, those follow-up moves and cursor refreshes would pass for a click
        // that got through.
        return action.code != VRSActionCode::MouseMoved && action.code != VRSActionCode::RefreshCursor;
    });
    // Both views of the result must agree: a consumed click never arrives behind, and one that is
    // not consumed does.
    EXPECT_EQ(clickBehind, !c.consumed);
}

INSTANTIATE_TEST_SUITE_P(Table, HotSpotPassThrough, testing::ValuesIn(passCases),
                         [](const testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

// Moves reach every visible object; the answer is the hot spot's own.
TEST_F(HotSpotTest, MovesAreConsumedUnlessTheirBitIsSet) {
    HotSpotFields fields = TableHotSpot();
    fields.passThrough = 0x00;
    VRSPlayerSimpleHotSpot* hotSpot = AddHotSpot(fields);
    Show();
    // The first move enters the hot spot and the second stays inside it; both are consumed.
    EXPECT_TRUE(Deliver(*hotSpot, VRSActionCode::MouseMoved, 15, 15));
    EXPECT_TRUE(Deliver(*hotSpot, VRSActionCode::MouseMoved, 16, 15));
    // Changing the record of a shown object takes effect at the next move.
    hotSpot->GetProperties()->passThrough = 0x10;
    EXPECT_FALSE(Deliver(*hotSpot, VRSActionCode::MouseMoved, 17, 15));
}

// A key down fires the key's trigger on every hot spot of the page: none
// consumes it.
TEST_F(HotSpotTest, KeyDownFiresTheKeyTriggerOnEveryHotSpot) {
    AddHotSpot(TableHotSpot(), 1);
    AddHotSpot(TableHotSpot(), 2);
    Show();
    // Both hot spots fire although they cover the same rect, and the view still reports the key as
    // not consumed.
    EXPECT_FALSE(Send({H::KeyDown, KeyA}));
    EXPECT_EQ(Fired(), (Codes{KeyAAction, KeyAAction}));
    EXPECT_FALSE(Send({H::KeyUp, KeyA}));
    // No trigger is stored for this key; like the release of A, it must add nothing to the fired
    // codes.
    EXPECT_FALSE(Send({H::KeyDown, 'B'}));
    EXPECT_EQ(Fired(), Codes{});
}

namespace {

// A held button's down trigger, with auto-repeat on, at the ticks of the
// timer window.
class HotSpotRepeat : public HotSpotTest {
protected:
    // Adds and shows a hot spot whose down trigger repeats while the button is held, then starts
    // to note what it fires.
    VRSPlayerSimpleHotSpot* AddRepeating() {
        HotSpotFields fields = TableHotSpot();
        fields.autoRepeat = 1;
        VRSPlayerSimpleHotSpot* hotSpot = AddHotSpot(fields);
        Show();
        // Set after Show, so the list holds only what the test's own steps and ticks fire. Each
        // entry pairs the action code with the test clock's time.
        events.onReceive = [this](VRSObjectAction& action, VRSActionContext&) {
            times.push_back({action.GetActionCode(), int32_t(clock.Now())});
        };
        return hotSpot;
    }

    std::vector<Timed> times;
};

} // namespace

TEST_F(HotSpotRepeat, FirstAfter400MillisecondsThenEvery100UntilTheUp) {
    AddRepeating();
    Send({H::LeftDown, 15, 15});
    Tick();
    RunUntil(800);
    Send({H::LeftUp, 15, 15});
    RunUntil(1500);
    // RunUntil(800) still runs the repeat at 800 and leaves the clock at 900. The release
    // therefore carries 900, and no repeat comes at that time or later.
    EXPECT_EQ(times, (std::vector<Timed>{{1, 0}, {1, 400}, {1, 500}, {1, 600}, {1, 700}, {1, 800}, {2, 900}}));
}

TEST_F(HotSpotRepeat, TheRightButtonRepeatsItsDownAndALeaveEndsIt) {
    AddRepeating();
    // The repeats keep the modifier of the press: each one sends 0x14, Ctrl with right down, and
    // not the plain 4.
    Send({H::RightDown, 15, 15, Ctrl});
    Tick();
    RunUntil(500);
    Send({H::Move, 35, 15});
    RunUntil(1000);
    // The leave at 600 fires 8 and stops the repeat, though the button was never released; nothing
    // more comes up to 1000.
    EXPECT_EQ(times, (std::vector<Timed>{{0x14, 0}, {0x14, 400}, {0x14, 500}, {8, 600}}));
}

TEST_F(HotSpotRepeat, StopsWhenTheHotSpotIsHidden) {
    VRSPlayerSimpleHotSpot* hotSpot = AddRepeating();
    Send({H::LeftDown, 15, 15});
    Tick();
    RunUntil(500);
    hotSpot->Hide(0);
    RunUntil(1500);
    // Hiding ends the repeat silently: neither a leave, 8, nor an up, 2, is fired, but the state
    // still goes back to Outside.
    EXPECT_EQ(times, (std::vector<Timed>{{1, 0}, {1, 400}, {1, 500}}));
    EXPECT_EQ(hotSpot->GetPointerState(), VRSHotSpot::Outside);
}

TEST_F(HotSpotRepeat, AStepOfAnEarlierPressIsIgnored) {
    AddRepeating();
    Send({H::LeftDown, 15, 15});
    Send({H::LeftUp, 15, 15});
    Send({H::LeftDown, 15, 15});
    Tick();
    RunUntil(400);
    // Both presses happen at time 0. If the first one's pending step still counted, the down would
    // fire twice at 400 instead of once.
    EXPECT_EQ(times, (std::vector<Timed>{{1, 0}, {2, 0}, {1, 0}, {1, 400}}));
}

namespace {

struct LetGoCase {
    const char* name;
    bool button;
    // How the object goes away. A plain function pointer is enough because the lambdas of the
    // table capture nothing.
    void (*end)(VRSHotSpot& object, TestObjectView& view);
};

const LetGoCase letGoCases[] = {
    {"HiddenHotSpot", false, [](VRSHotSpot& object, TestObjectView&) { object.Hide(0); }},
    {"HiddenButton", true, [](VRSHotSpot& object, TestObjectView&) { object.Hide(0); }},
    {"HotSpotsPageLeft", false, [](VRSHotSpot&, TestObjectView& view) { view.instance.Deactivate(); }},
    {"ButtonsPageLeft", true, [](VRSHotSpot&, TestObjectView& view) { view.instance.Deactivate(); }},
};

class HotSpotLetsGo : public HotSpotTest, public testing::WithParamInterface<LetGoCase> {};

} // namespace

// The view would otherwise hand every click or key to an object that is no
// longer there.
TEST_P(HotSpotLetsGo, OfTheCaptureAndTheFocus) {
    const LetGoCase& c = GetParam();
    // The cast gives both branches one pointer type; without it they would be pointers to two
    // different classes.
    VRSHotSpot* object = c.button ? static_cast<VRSHotSpot*>(AddButton(ButtonFields{})) : AddHotSpot(TableHotSpot());
    Show();
    // Set by hand, so the test does not depend on which input makes the view give out the capture
    // or the focus.
    view.SetCaptureObject(object);
    view.SetFocusObject(object);
    // The object itself still exists after this; it is the view that has to drop its pointers to
    // it.
    c.end(*object, view);
    EXPECT_EQ(view.GetCaptureObject(), nullptr);
    EXPECT_EQ(view.GetFocusObject(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, HotSpotLetsGo, testing::ValuesIn(letGoCases),
                         [](const testing::TestParamInfo<LetGoCase>& info) { return std::string(info.param.name); });

// Another object's capture and focus stay.
TEST_F(HotSpotTest, HidingLeavesOtherObjectsCaptureAndFocus) {
    VRSPlayerSimpleHotSpot* first = AddHotSpot(TableHotSpot(), 1);
    VRSPlayerSimpleHotSpot* second = AddHotSpot(TableHotSpot(), 2);
    Show();
    view.SetCaptureObject(second);
    view.SetFocusObject(second);
    // Both hot spots share one rect, so the view must be comparing objects and not places when it
    // decides what to let go.
    first->Hide(0);
    EXPECT_EQ(view.GetCaptureObject(), second);
    EXPECT_EQ(view.GetFocusObject(), second);
}

// The record as stored: every field, and the auto-repeat switch that older
// records lack.
TEST_F(HotSpotTest, ReadsItsRecordFromAKeylessEntry) {
    HotSpotFields fields = TableHotSpot();
    fields.passThrough = 0x12;
    fields.cursor = "hand.cur";
    fields.heldCursor = "held.cur";
    fields.autoRepeat = 1;
    VRSHotSpot::VRSHotSpotProperties& record = *AddHotSpot(fields, 1)->GetProperties();
    EXPECT_EQ(record.passThrough, 0x12);
    EXPECT_EQ(record.cursor.path, KTString("hand.cur"));
    EXPECT_EQ(record.heldCursor.path, KTString("held.cur"));
    EXPECT_TRUE(record.autoRepeat);
    EXPECT_EQ(record.designRect, VRSRect(10, 10, 30, 20));
    // Sixteen in all: fifteen mouse triggers and the one for the key.
    EXPECT_EQ(record.GetEventMap().GetCount(), int32_t(TableTriggers().size()));

    // With no value the field is left out of the written record, and reading it back must then
    // give false. The second hot spot gets its own instance number, as both are in the same page.
    fields.autoRepeat.reset();
    EXPECT_FALSE(AddHotSpot(fields, 2)->GetProperties()->autoRepeat);
}

// A page shown in a second view copies its objects: the copies keep their
// records, and with them their events.
TEST_F(HotSpotTest, CopiesKeepTheirRecords) {
    HotSpotFields fields = TableHotSpot();
    fields.passThrough = 0x21;
    fields.autoRepeat = 1;
    ButtonFields buttonFields;
    buttonFields.hotSpot = fields;
    buttonFields.faceColour = 0x123456;
    buttonFields.bevelWidth = 3;
    // Both carry the same hot-spot fields, so one loop can check the part of the record that they
    // share.
    VRSHotSpot* originals[] = {AddHotSpot(fields), AddButton(buttonFields, 2)};
    for (VRSHotSpot* original : originals) {
        // The caller owns what Clone returns, hence the unique_ptr.
        std::unique_ptr<VRSObject> made(original->Clone());
        // A cast to a reference throws when the type is wrong, so a copy of another class fails
        // the test here.
        auto& copy = dynamic_cast<VRSHotSpot&>(*made);
        VRSHotSpot::VRSHotSpotProperties& record = *copy.GetProperties();
        EXPECT_EQ(record.passThrough, 0x21);
        EXPECT_TRUE(record.autoRepeat);
        EXPECT_EQ(record.designRect, VRSRect(10, 10, 30, 20));
        EXPECT_EQ(record.GetEventMap().GetCount(), int32_t(TableTriggers().size()));
        // The map and the events are counted separately: a copy with a full map but no events
        // behind it would fire nothing.
        EXPECT_EQ(record.GetEvents().GetCount(), int32_t(TableTriggers().size()));
        EXPECT_EQ(copy.GetPointerState(), VRSHotSpot::Outside);
    }
    // The loop sees only the hot-spot part; the button's own fields are checked on a further copy.
    std::unique_ptr<VRSObject> made(originals[1]->Clone());
    auto& button = dynamic_cast<VRSButton&>(*made);
    EXPECT_EQ(button.GetButtonProperties().faceColour, 0x123456u);
    EXPECT_EQ(button.GetButtonProperties().bevelWidth, 3);
}

// The view offers clicks to hidden objects too: a hidden hot spot lets them
// pass and fires nothing.
TEST_F(HotSpotTest, AHiddenHotSpotTakesNoInput) {
    HotSpotFields fields = TableHotSpot();
    // With no bit set, a visible hot spot would consume these clicks, so a false from Send can
    // only come from its being hidden.
    fields.passThrough = 0x00;
    fields.graphical.visibleAtStart = 0;
    VRSPlayerSimpleHotSpot* hotSpot = AddHotSpot(fields);
    Show();
    const Steps steps = {{H::LeftDown, 15, 15}, {H::LeftDouble, 15, 15}, {H::RightDown, 15, 15}, {H::KeyDown, KeyA}};
    for (const Step& step : steps)
        EXPECT_FALSE(Send(step)) << step.input;
    EXPECT_EQ(Fired(), Codes{});
    EXPECT_EQ(hotSpot->GetPointerState(), VRSHotSpot::Outside);
}

// An action names its receiver; hot spots and buttons take only their own.
TEST_F(HotSpotTest, ActionsForAnotherObjectAreNotTaken) {
    HotSpotFields fields = TableHotSpot();
    // As no input is let through, a true answer would show that the object had taken an action
    // meant for another.
    fields.passThrough = 0x00;
    ButtonFields buttonFields;
    buttonFields.hotSpot = fields;
    VRSHotSpot* objects[] = {AddHotSpot(fields), AddButton(buttonFields, 2)};
    Show();
    for (VRSHotSpot* object : objects) {
        VRSGraphicalObjectAction down(VRSGraphicalObjectAction::ClassCode, 0);
        down.SetActionCode(VRSActionCode::LeftButtonDown);
        // Instance 99 belongs to neither object, while the point below lies inside both: only the
        // receiver code can make them refuse.
        down.SetReceiverCode(VRSObjectCode(1, 7, 99));
        down.SetPoint(15, 15);
        VRSActionContext context(player, &view);
        EXPECT_FALSE(object->ReceiveAction(down, context));
        EXPECT_EQ(object->GetPointerState(), VRSHotSpot::Outside);
    }
    EXPECT_EQ(Fired(), Codes{});
}

namespace {

// One row of the cursor table: the steps, and the cursor that must stand as requested after the
// last of them.
struct CursorCase {
    const char* name;
    // Without one, a down and a move with the left button held ask for the ordinary cursor
    // instead.
    bool hasHeldCursor;
    Steps steps;
    const char* requested; // the path the view shows next
};

// The view asks for the arrow at every move before the objects hear of it
// (the test's publication has no cursor of its own).
const CursorCase cursorCases[] = {
    {"NoneBeforeTheMouseCame", true, {}, ""},
    {"EnteringAsksForTheCursor", true, {{H::Move, 15, 15}}, "over.cur"},
    {"MovingInsideAsksForItAgain", true, {{H::Move, 15, 15}, {H::Move, 16, 16}}, "over.cur"},
    {"LeavingLeavesTheArrow", true, {{H::Move, 15, 15}, {H::Move, 35, 15}}, "%7F00"},
    {"ALeftDownAsksForTheHeldCursor", true, {{H::Move, 15, 15}, {H::LeftDown, 15, 15}}, "held.cur"},
    {"MovingWhileTheLeftIsHeldAsksForItAgain", true,
     {{H::Move, 15, 15}, {H::LeftDown, 15, 15}, {H::Move, 16, 16}}, "held.cur"},
    {"ALeftUpAsksForTheCursor", true, {{H::Move, 15, 15}, {H::LeftDown, 15, 15}, {H::LeftUp, 15, 15}},
     "over.cur"},
    {"ARightDownAsksForTheHeldCursor", true, {{H::Move, 15, 15}, {H::RightDown, 15, 15}}, "held.cur"},
    {"MovingWhileTheRightIsHeldAsksForNone", true,
     {{H::Move, 15, 15}, {H::RightDown, 15, 15}, {H::Move, 16, 16}}, "%7F00"},
    {"ARightUpAsksForTheCursor", true, {{H::Move, 15, 15}, {H::RightDown, 15, 15}, {H::RightUp, 15, 15}},
     "over.cur"},
    {"WithoutAHeldCursorADownAsksForTheCursor", false, {{H::Move, 15, 15}, {H::LeftDown, 15, 15}}, "over.cur"},
    {"WithoutAHeldCursorAHeldMoveAsksForTheCursor", false,
     {{H::Move, 15, 15}, {H::LeftDown, 15, 15}, {H::Move, 16, 16}}, "over.cur"},
};

class HotSpotCursors : public HotSpotTest, public testing::WithParamInterface<CursorCase> {};

} // namespace

// The two buttons differ once held. Each down asks for the held cursor, but a later move asks for
// it again only with the left button. With the right button held the hot spot stays silent, and
// the arrow requested by the view at that move remains.
TEST_P(HotSpotCursors, TheHotSpotAsksForItsCursors) {
    const CursorCase& c = GetParam();
    HotSpotFields fields = TableHotSpot();
    fields.cursor = "over.cur";
    fields.heldCursor = c.hasHeldCursor ? "held.cur" : "";
    AddHotSpot(fields);
    view.SetPageInstance(&view.instance);
    view.Show();
    for (const Step& step : c.steps)
        Send(step);
    // Read straight after the last step, with no update of the view in between.
    EXPECT_EQ(std::string(view.GetViewCursor().GetRequested().path.CStr()), c.requested);
}

INSTANTIATE_TEST_SUITE_P(Table, HotSpotCursors, testing::ValuesIn(cursorCases),
                         [](const testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.name); });
