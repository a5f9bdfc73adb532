/*
 * Checks which drawing surfaces a graphical object gets, and with which flags, once its page is
 * shown. Each test puts drawn objects on a test view, sets their records, and calls Show before it
 * looks at the flags and surfaces that result. A table of cases covers single objects; separate
 * tests cover marks passed between parent, child and sibling, the size limit of a surface, and the
 * two selectable sets. Records have to be complete before Show, because the checks read what Show
 * left behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/tree/VRSObjectFlags.h"
#include "objects/graphical/VRSBitmapGraphicalObjectSurface.h"
#include "presentation/views/VRSScreenBuffer.h"
#include "tests/support/GraphicalRecordWriter.h"
#include "tests/support/TestDrawnObject.h"
#include "tests/support/TestObjectView.h"

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);

enum class Surfaces {
    Parent,        // draws into the screen buffer
    Own,           // one surface of its own
    OuterAndInner, // at the view's depth, fed by a 24-bit one
};

// One row of the table. The record function edits the fields that are then read into the object's
// record; the object function sets members on the test object itself, after that read.
struct SurfaceCase {
    const char* name;
    std::function<void(GraphicalFields&)> record;
    std::function<void(TestDrawnObject&)> object;
    int32_t viewDepth; // 0: the screen's
    uint32_t flags;
    Surfaces surfaces;
    // Compared only for Surfaces::Own, where leaving them out asserts that the surface is no DIB
    // and has no mask.
    bool dib = false;
    bool mask = false;
};

// Gives the object something to draw. Without it even an opacity of 128 asks for no surface:
// compare NothingToDrawTranslucent with Translucent.
void Filled(TestDrawnObject& object) {
    object.fill = Red;
}

void Unchanged(GraphicalFields&) {}

// Flags are spelled as numbers, so changing the value of a flag fails here even if its name stays.
// Many rows differ from a neighbour in one setting, which shows what that setting alone adds.
const SurfaceCase surfaceCases[] = {
    {"PlainFill", Unchanged, Filled, 0, 0x0002, Surfaces::Parent},
    {"NothingToDraw", Unchanged, [](TestDrawnObject&) {}, 0, 0x1007, Surfaces::Parent},
    {"NothingToDrawTranslucent", [](GraphicalFields& f) { f.opacity = 128; }, [](TestDrawnObject&) {}, 0, 0x1047,
     Surfaces::Parent},
    {"Translucent", [](GraphicalFields& f) { f.opacity = 128; }, Filled, 0, 0x0042, Surfaces::Own, true},
    {"HideEffectMovesItsSiblings", [](GraphicalFields& f) { f.hideTransition = "Fade"; }, Filled, 0, 0x001A,
     Surfaces::Own},
    {"SurfaceSwitch", [](GraphicalFields& f) { f.surfaceSwitch = 3; }, Filled, 0, 0x0022, Surfaces::Own},
    {"SurfaceValues", [](GraphicalFields& f) { f.surfaceValue2 = 5; }, Filled, 0, 0x0102, Surfaces::Own},
    {"UnmaskedShadow", [](GraphicalFields& f) { f.shadowX = 3; }, Filled, 0, 0x0402, Surfaces::Parent},
    {"MaskedShadow",
     [](GraphicalFields& f) {
         f.shadowY = -2;
         f.imageCode = {4, 1, 1};
         // With this layout the image adds 0x0005 to the 0x0402 of UnmaskedShadow, giving 0x0407,
         // and the shadow then needs a surface with a mask.
         f.layout = 0;
     },
     Filled, 0, 0x0407, Surfaces::Own, false, true},
    {"ImageTiledCovers",
     [](GraphicalFields& f) {
         f.imageCode = {4, 1, 1};
         f.layout = 2;
     },
     Filled, 0, 0x0002, Surfaces::Parent},
    {"ImageStretchedKeepingAspectDoesNotCover", [](GraphicalFields& f) { f.imageCode = {4, 1, 1}; }, Filled, 0,
     0x0007, Surfaces::Parent},
    {"ImageStretchedCovers",
     [](GraphicalFields& f) {
         f.imageCode = {4, 1, 1};
         // The row before sets only the image and gets 0x0007, so keeping the aspect is the
         // default; turning it off brings the flags back to the 0x0002 of a plain fill.
         f.keepAspect = 0;
     },
     Filled, 0, 0x0002, Surfaces::Parent},
    {"KeyedImage",
     [](GraphicalFields& f) {
         f.imageCode = {4, 1, 1};
         f.layout = 2;
         // The only difference from ImageTiledCovers, and enough to turn 0x0002 into 0x0007: a
         // keyed image no longer counts as covering.
         f.transparency = 1;
     },
     Filled, 0, 0x0007, Surfaces::Parent},
    {"Draggable", [](GraphicalFields& f) { f.draggable = 1; }, Filled, 0, 0x000A, Surfaces::Own},
    {"PageShownAnimation", [](GraphicalFields& f) { f.pageShownAnimation = {1, 50, 1}; }, Filled, 0, 0x000A,
     Surfaces::Own},
    {"DraggableButCheapToRedraw", [](GraphicalFields& f) { f.draggable = 1; },
     [](TestDrawnObject& o) {
         o.fill = Red;
         // Same record as Draggable, but 0x000A drops to 0x0008 and the object draws straight into
         // its parent's surface.
         o.cheapToRedraw = true;
     },
     0, 0x0008, Surfaces::Parent},
    {"DeepColourOnAnEightBitView", Unchanged,
     [](TestDrawnObject& o) {
         o.fill = Red;
         o.needsDeepColour = true;
     },
     8, 0x0202, Surfaces::OuterAndInner, true},
    {"DeepColourOnADeepView", Unchanged,
     [](TestDrawnObject& o) {
         o.fill = Red;
         o.needsDeepColour = true;
     },
     0, 0x0002, Surfaces::Parent},
};

// The pointer starts as null and is tested after the lock, so null means no mask. The unlock runs
// in both cases, leaving the surface unlocked for the checks that follow.
bool HasMask(VRSBitmapObjectSurface& surface) {
    void* bits = nullptr;
    BITMAPINFOHEADER* header = nullptr;
    VRSRect rect = surface.GetBounds();
    surface.LockMaskBits(bits, header, rect);
    const bool has = bits != nullptr;
    surface.UnlockBits(false);
    return has;
}

class ObjectSurfaces : public testing::TestWithParam<SurfaceCase> {};

} // namespace

// The flags that the record and the object give, and the surfaces that they
// ask for: none (the object draws into its parent's surface), one, or an
// outer one at the view's depth fed by an inner one of 24 bits.
TEST_P(ObjectSurfaces, FlagsChooseTheSurfaces) {
    const SurfaceCase& c = GetParam();
    TestObjectView view({.colourDepth = c.viewDepth});
    std::vector<std::string> log;
    auto* object = TestDrawnObject::Add(view.instance, "object", {2, 2, 8, 8}, log);
    GraphicalFields fields;
    c.record(fields);
    ASSERT_TRUE(ReadGraphicalRecord(fields, object->record));
    c.object(*object);
    view.Show();

    // Streamed in hex because gtest prints the two compared values in decimal.
    EXPECT_EQ(object->GetFlags(), c.flags) << std::hex << object->GetFlags();
    VRSDrawingSurface* buffer = &view.Buffer();
    switch (c.surfaces) {
    case Surfaces::Parent:
        EXPECT_FALSE(object->HasOwnSurface());
        EXPECT_EQ(object->GetSurface(), buffer);
        break;
    case Surfaces::Own: {
        ASSERT_TRUE(object->HasOwnSurface());
        EXPECT_EQ(object->GetOuterSurface(), nullptr);
        auto* own = dynamic_cast<VRSBitmapGraphicalObjectSurface*>(object->GetSurface());
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->GetParent(), buffer);
        EXPECT_EQ(own->IsDIB(), c.dib);
        EXPECT_EQ(HasMask(*own), c.mask);
        // The bounds keep the object's position as well as its size; they do not start at 0, 0.
        EXPECT_EQ(own->GetBounds(), object->GetRect());
        break;
    }
    case Surfaces::OuterAndInner: {
        VRSBitmapGraphicalObjectSurface* outer = object->GetOuterSurface();
        ASSERT_NE(outer, nullptr);
        // GetSurface gives the inner surface, the one the object draws into. The parents then lead
        // from inner to outer to the screen buffer.
        auto* inner = dynamic_cast<VRSBitmapGraphicalObjectSurface*>(object->GetSurface());
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(outer->GetParent(), buffer);
        EXPECT_EQ(inner->GetParent(), outer);
        EXPECT_EQ(outer->GetColorDepth(), 8);
        EXPECT_TRUE(inner->IsDIB());
        EXPECT_EQ(inner->GetColorDepth(), 24);
        break;
    }
    }
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, ObjectSurfaces, testing::ValuesIn(surfaceCases),
                         [](const testing::TestParamInfo<SurfaceCase>& info) { return std::string(info.param.name); });

// A child that blends or switches surfaces marks its already computed
// parent, which then redraws its background from its own parent; a child
// that moves marks its siblings as moving, not its parent.
TEST(ObjectFlags, ChildrenMarkTheirParentAndTheirSiblings) {
    TestObjectView view({});
    std::vector<std::string> log;
    auto* parent = TestDrawnObject::Add(view.instance, "parent", {0, 0, 20, 10}, log, Red);
    auto* translucent = TestDrawnObject::Add(*parent, "translucent", {1, 1, 5, 5}, log, Red);
    translucent->record.opacity = 200;
    auto* dragged = TestDrawnObject::Add(*parent, "dragged", {6, 1, 9, 5}, log, Red);
    dragged->record.draggable = true;
    view.Show();

    using namespace VRSObjectFlags;
    EXPECT_EQ(parent->GetFlags(), KeepsSurface | TranslucentChild | NotOpaque);
    // Moves comes from the dragged sibling, which is added later; this object's own record sets
    // only the opacity.
    EXPECT_EQ(translucent->GetFlags(), KeepsSurface | Translucent | Moves);
    EXPECT_EQ(dragged->GetFlags(), KeepsSurface | Moves);
    // 256 - 200 = 56: the scale runs to 256, not 255.
    EXPECT_EQ(translucent->GetTransparency(), 56);
    EXPECT_FALSE(parent->HasOwnSurface());
    EXPECT_TRUE(translucent->HasOwnSurface());
}

// A surface never holds a bitmap more than twice as wide or high as its parent.
TEST(ObjectSurfaceBounds, CutToTwiceTheParent) {
    TestObjectView view({.page = {0, 0, 20, 10}});
    std::vector<std::string> log;
    auto* object = TestDrawnObject::Add(view.instance, "huge", {-5, -5, 995, 495}, log, Red);
    // Makes the object translucent so that it gets a surface of its own, whose bounds can then be
    // checked.
    object->record.opacity = 100;
    view.Show();
    ASSERT_TRUE(object->HasOwnSurface());
    // The object is 1000 x 500 and the page 20 x 10, so the surface is cut to 40 x 20. The top
    // left corner stays at -5, -5 and only the right and bottom move in: -5 + 40 = 35, -5 + 20 =
    // 15.
    EXPECT_EQ(object->GetSurface()->GetBounds(), VRSRect(-5, -5, 35, 15));
}

// Each of the two sets of surfaces is made for itself; the object draws into
// the set selected.
TEST(ObjectSurfaceSets, EachSetHasItsOwnSurfaces) {
    TestObjectView view({});
    std::vector<std::string> log;
    auto* object = TestDrawnObject::Add(view.instance, "slides", {2, 2, 8, 8}, log, Red);
    object->record.surfaceSwitch = 1;
    view.Show();
    VRSDrawingSurface* first = object->GetSurface();
    ASSERT_TRUE(object->HasOwnSurface());

    // Selecting a set makes nothing: the surface is null, not the parent's, until CreateSurfaces
    // is called for that set.
    object->SetSurfaceIndex(1);
    EXPECT_EQ(object->GetSurface(), nullptr);
    object->CreateSurfaces(view);
    EXPECT_TRUE(object->HasOwnSurface());
    EXPECT_NE(object->GetSurface(), first);
    // The first set outlives the making of the second, so going back finds the same surface
    // without another CreateSurfaces.
    object->SetSurfaceIndex(0);
    EXPECT_EQ(object->GetSurface(), first);
}
