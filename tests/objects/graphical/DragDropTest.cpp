#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/VRSUpdateController.h"
#include "objects/graphical/VRSDragDropController.h"
#include "tests/objects/controls/HotSpotTestBase.h"

namespace {

using Codes = std::vector<int32_t>;
using H = HotSpotTestBase;
using State = VRSDragDropController::State;

constexpr StoredCode DraggedCode{1, 7, 1};
constexpr StoredCode TargetCode{1, 7, 2};
constexpr StoredCode OtherCode{1, 7, 9};
constexpr StoredCode NoCode{0, 0, 0};
constexpr int32_t DropAction = 500;

void Place(GraphicalFields& fields, const VRSRect& rect) {
    fields.left = rect.left, fields.top = rect.top, fields.right = rect.right, fields.bottom = rect.bottom;
}

// The dragged object's home on the 40 x 30 page, and a point inside it.
const VRSRect Home{2, 2, 8, 8};
constexpr int32_t HomeX = 4, HomeY = 4;

HotSpotFields DraggedFields(const VRSRect& rect = Home) {
    HotSpotFields fields;
    Place(fields.graphical, rect);
    fields.graphical.draggable = 1;
    return fields;
}

// A target that accepts drops and tells of the dragged object's.
HotSpotFields TargetFields(const VRSRect& rect) {
    HotSpotFields fields;
    Place(fields.graphical, rect);
    fields.graphical.acceptsDrops = 1;
    fields.graphical.triggers = {StoredTrigger::DropOf(DraggedCode, DropAction)};
    return fields;
}

struct AcceptCase {
    const char* name;
    VRSRect target;
    VRSRect dropped;
    uint8_t acceptsDrops;
    bool targetVisible;
    std::vector<StoredCode> accepted; // the target's accepted objects
    std::vector<StoredCode> allowed;  // the dropped object's allowed targets
    bool accepts;
};

const VRSRect Big{10, 10, 30, 25};
const VRSRect Small{12, 12, 20, 20};

const AcceptCase acceptCases[] = {
    {"NoListsAdmitEverything", Big, Small, 1, true, {}, {}, true},
    {"NotWithoutTheAcceptsDropsFlag", Big, Small, 0, true, {}, {}, false},
    {"NotWhenTheTargetIsHidden", Big, Small, 1, false, {}, {}, false},
    {"AcceptedObjectsHoldingTheObject", Big, Small, 1, true, {OtherCode, DraggedCode}, {}, true},
    {"AcceptedObjectsWithoutTheObject", Big, Small, 1, true, {OtherCode}, {}, false},
    {"AcceptedObjectsEndAtTheirZeroEntry", Big, Small, 1, true, {OtherCode, NoCode, DraggedCode}, {}, false},
    {"AllowedTargetsHoldingTheTarget", Big, Small, 1, true, {}, {TargetCode}, true},
    {"AllowedTargetsWithoutTheTarget", Big, Small, 1, true, {}, {OtherCode}, false},
    {"AllowedTargetsEndAtTheirZeroEntry", Big, Small, 1, true, {}, {NoCode, TargetCode}, false},
    {"BothListsAgree", Big, Small, 1, true, {DraggedCode}, {TargetCode}, true},
    {"OnlyTheAcceptedObjectsAgree", Big, Small, 1, true, {DraggedCode}, {OtherCode}, false},
    {"OnlyTheAllowedTargetsAgree", Big, Small, 1, true, {OtherCode}, {TargetCode}, false},
    {"ATargetSmallerThanTheObject", Small, Big, 1, true, {}, {}, false},
    {"AnObjectFillingTheTargetExactly", Big, Big, 1, true, {}, {}, true},
    {"AnObjectOnePixelOverTheRightEdge", Big, {11, 11, 31, 20}, 1, true, {}, {}, false},
    {"AnObjectOnePixelOverTheBottomEdge", Big, {11, 11, 20, 26}, 1, true, {}, {}, false},
    {"AnObjectOnePixelOverTheTopLeftCorner", Big, {9, 9, 20, 20}, 1, true, {}, {}, false},
};

class DragDropTest : public HotSpotTestBase {
protected:
    // Press inside the home rect, a move that begins the drag, a move that
    // takes the object by (dx, dy).
    void DragBy(int32_t dx, int32_t dy) {
        Send({H::LeftDown, HomeX, HomeY});
        Send({H::Move, HomeX + 1, HomeY + 1});
        Send({H::Move, HomeX + 1 + dx, HomeY + 1 + dy});
    }
    void ReleaseAt(int32_t dx, int32_t dy) { Send({H::LeftUp, HomeX + 1 + dx, HomeY + 1 + dy}); }

    State StateOf(const VRSGraphicalObject& object) {
        const VRSDragDropController* controller = object.GetDragController();
        return controller ? controller->GetState() : State::Idle;
    }
    int32_t PlaceOf(VRSGraphicalObject& object) { return view.instance.IndexOf(&object); }
    // Runs the slide back at that time.
    void UpdateAt(uint32_t time) {
        clock.Set(time);
        player.GetUpdateController()->Run();
    }
};

class DragDropAccepts : public DragDropTest, public testing::WithParamInterface<AcceptCase> {};

} // namespace

// Each rule alone says no; taking the object fires the target's drop trigger.
TEST_P(DragDropAccepts, ObjectsByTheirRectsListsAndFlag) {
    const AcceptCase& c = GetParam();
    HotSpotFields target = TargetFields(c.target);
    target.graphical.acceptsDrops = c.acceptsDrops;
    target.graphical.acceptedObjects = c.accepted;
    target.graphical.visibleAtStart = c.targetVisible;
    HotSpotFields dropped = DraggedFields(c.dropped);
    dropped.graphical.allowedTargets = c.allowed;
    VRSHotSpot* droppedObject = AddHotSpot(dropped, DraggedCode.instance);
    VRSHotSpot* targetObject = AddHotSpot(target, TargetCode.instance);
    Show();
    EXPECT_EQ(targetObject->AcceptsDrop(*droppedObject), c.accepts);
    EXPECT_EQ(Fired(), c.accepts ? Codes{DropAction} : Codes{});
}

INSTANTIATE_TEST_SUITE_P(Table, DragDropAccepts, testing::ValuesIn(acceptCases),
                         [](const testing::TestParamInfo<AcceptCase>& info) { return std::string(info.param.name); });

// An object that accepts drops and whose lists name itself takes itself,
// also when nothing else is there.
TEST_F(DragDropTest, AnObjectReleasedWhereNothingElseTakesItDropsOnItself) {
    HotSpotFields fields = TargetFields(Home);
    fields.graphical.draggable = 1;
    fields.graphical.acceptedObjects = {DraggedCode};
    fields.graphical.allowedTargets = {DraggedCode};
    VRSHotSpot* object = AddHotSpot(fields, DraggedCode.instance);
    Show();
    DragBy(10, 5);
    ReleaseAt(10, 5);
    EXPECT_EQ(Fired(), Codes{DropAction});
    EXPECT_EQ(StateOf(*object), State::Dropped);
    EXPECT_FALSE(object->IsDraggable());
}

// The object follows the pointer from where the drag began, in front of its
// siblings and holding the capture, and stays where it was dropped.
TEST_F(DragDropTest, ADropOnATargetStaysAndEndsTheObjectsDrags) {
    VRSHotSpot* dragged = AddHotSpot(DraggedFields(), DraggedCode.instance);
    AddHotSpot(TargetFields({20, 2, 36, 18}), TargetCode.instance);
    AddHotSpot(HotSpotFields{}, OtherCode.instance);
    Show();
    const int32_t place = PlaceOf(*dragged);
    DragBy(20, 5);
    EXPECT_EQ(dragged->GetRect(), VRSRect(22, 7, 28, 13));
    EXPECT_EQ(view.GetCaptureObject(), dragged);
    EXPECT_TRUE(dragged->IsDragging());
    Tick();
    EXPECT_EQ(PlaceOf(*dragged), int32_t(view.instance.GetChildCount()) - 1) << "in front while dragged";

    ReleaseAt(20, 5);
    EXPECT_EQ(Fired(), (Codes{DropAction}));
    EXPECT_EQ(StateOf(*dragged), State::Dropped);
    EXPECT_EQ(view.GetCaptureObject(), nullptr);
    EXPECT_EQ(PlaceOf(*dragged), place) << "back among its siblings";

    Send({H::LeftDown, 25, 10});
    Send({H::Move, 26, 11});
    Send({H::Move, 30, 15});
    Send({H::LeftUp, 30, 15});
    EXPECT_EQ(dragged->GetRect(), VRSRect(22, 7, 28, 13)) << "a second drag does nothing";
    EXPECT_EQ(Fired(), Codes{});
}

// Home, release and the slide in between: a straight line over the return
// time, truncated toward the release; then it may be dragged again.
TEST_F(DragDropTest, AnObjectReleasedElsewhereSlidesBackOverItsReturnTime) {
    HotSpotFields fields = DraggedFields();
    fields.graphical.returnTime = 1000;
    VRSHotSpot* dragged = AddHotSpot(fields, DraggedCode.instance);
    Show();
    const int32_t place = PlaceOf(*dragged);
    clock.Set(1000);
    DragBy(10, 20);
    ReleaseAt(10, 20);
    Tick();
    EXPECT_EQ(StateOf(*dragged), State::SlidingBack);
    EXPECT_TRUE(dragged->IsDragging());
    EXPECT_EQ(view.GetCaptureObject(), nullptr);
    EXPECT_EQ(PlaceOf(*dragged), place);
    EXPECT_EQ(dragged->GetRect(), VRSRect(12, 22, 18, 28));
    UpdateAt(1250);
    EXPECT_EQ(dragged->GetRect(), VRSRect(10, 17, 16, 23));
    UpdateAt(1500);
    EXPECT_EQ(dragged->GetRect(), VRSRect(7, 12, 13, 18));
    UpdateAt(1999);
    EXPECT_EQ(dragged->GetRect(), VRSRect(3, 3, 9, 9));
    UpdateAt(2000);
    EXPECT_EQ(dragged->GetRect(), Home);
    EXPECT_EQ(StateOf(*dragged), State::Idle);
    EXPECT_EQ(Fired(), Codes{});

    DragBy(1, 2);
    EXPECT_EQ(dragged->GetRect(), VRSRect(3, 4, 9, 10)) << "dragged again from its home";
}

// While it slides back a press and moves over it change nothing.
TEST_F(DragDropTest, NoDragBeginsWhileTheObjectSlidesBack) {
    VRSHotSpot* dragged = AddHotSpot(DraggedFields(), DraggedCode.instance);
    Show();
    clock.Set(1000);
    DragBy(10, 0);
    ReleaseAt(10, 0);
    UpdateAt(1500);
    const VRSRect halfway = dragged->GetRect();
    const int32_t x = halfway.left + 1, y = halfway.top + 1;
    Send({H::LeftDown, x, y});
    Send({H::Move, x + 1, y});
    Send({H::Move, x + 5, y});
    EXPECT_EQ(dragged->GetRect(), halfway);
    EXPECT_EQ(view.GetCaptureObject(), nullptr);
    UpdateAt(2000);
    EXPECT_EQ(dragged->GetRect(), Home);
}

// A right click while the left button drags leaves the pointer inside with
// the drag under way: the next move lets it go.
TEST_F(DragDropTest, ADragLeftRunningAfterARightClickEndsAtTheNextMove) {
    VRSHotSpot* dragged = AddHotSpot(DraggedFields(), DraggedCode.instance);
    Show();
    DragBy(10, 0);
    Send({H::RightDown, 15, 5});
    Send({H::Move, 17, 6});
    EXPECT_EQ(dragged->GetRect(), VRSRect(12, 2, 18, 8)) << "the right button held, it does not follow";
    Send({H::RightUp, 15, 5});
    ASSERT_EQ(dragged->GetPointerState(), VRSHotSpot::Inside);
    EXPECT_EQ(StateOf(*dragged), State::Dragging);
    Send({H::Move, 16, 5});
    EXPECT_EQ(StateOf(*dragged), State::SlidingBack);
    EXPECT_EQ(view.GetCaptureObject(), nullptr);
}

// Hidden, the object lets go of the capture, so its release would never
// reach it: the drag ends there, and shown again it is at home and idle, and
// a move over it neither drops it nor sends it back.
TEST_F(DragDropTest, HidingEndsADragUnderWay) {
    VRSHotSpot* dragged = AddHotSpot(DraggedFields(), DraggedCode.instance);
    AddHotSpot(HotSpotFields{}, OtherCode.instance);
    Show();
    const int32_t place = PlaceOf(*dragged);
    DragBy(10, 5);
    Tick();
    dragged->Hide(0);
    Tick();
    EXPECT_EQ(StateOf(*dragged), State::Idle);
    EXPECT_EQ(dragged->GetRect(), Home);
    EXPECT_EQ(view.GetCaptureObject(), nullptr);
    EXPECT_EQ(PlaceOf(*dragged), place);

    dragged->ShowWithTransition(false);
    const VRSRect shown = dragged->GetRect();
    Send({H::Move, shown.left + 1, shown.top + 1});
    Send({H::Move, shown.left + 2, shown.top + 2});
    EXPECT_EQ(StateOf(*dragged), State::Idle);
    EXPECT_EQ(dragged->GetRect(), Home);
    EXPECT_TRUE(dragged->IsDraggable());
}

// The next page instance starts without the controller: a dropped object
// may be dragged again there.
TEST_F(DragDropTest, ANewPageInstanceForgetsTheDrop) {
    HotSpotFields fields = TargetFields(Home);
    fields.graphical.draggable = 1;
    VRSHotSpot* object = AddHotSpot(fields, DraggedCode.instance);
    Show();
    DragBy(1, 1);
    ReleaseAt(1, 1);
    ASSERT_EQ(StateOf(*object), State::Dropped);
    view.instance.Deactivate();
    Show();
    EXPECT_EQ(object->GetDragController(), nullptr);
    EXPECT_TRUE(object->IsDraggable());
}
