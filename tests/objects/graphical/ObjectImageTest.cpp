// The image a graphical object shows: the picture of the resource child its
// record names, drawn by its image parameters through the real resource
// manager, which the images reach as their graphics host's.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

#include "core/tree/VRSObjectFlags.h"
#include "tests/support/MissingPictures.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/ResourceWriter.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestDrawnObject.h"
#include "tests/support/TestObjectView.h"
#include "tests/support/TestResources.h"

namespace {

using namespace VRSObjectFlags;

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

// Publication writes an entry for four of these slots. UnusedSlot gets none, so a resource naming
// it refers to a slot without data; adding an entry there would change what the missing-picture
// and metafile tests check.
constexpr int32_t PictureSlot = 1, CutPictureSlot = 2, UnusedSlot = 3, PalettedSlot = 4, FourBitSlot = 5;

// A 2 x 1 picture, red then blue, stored as a packed DIB.
std::vector<uint8_t> RedBlue() {
    // A 24-bit DIB stores each pixel as blue, green, red, so 0, 0, 255 is the red pixel and 255,
    // 0, 0 the blue one.
    return PackedDib(2, 1, 24, {0, 0, 255, 255, 0, 0});
}

std::vector<uint8_t> Publication() {
    PublicationWriter pub;
    ResourceSlot(pub, PictureSlot, RedBlue());
    const std::vector<uint8_t> picture = RedBlue();
    // The same picture one byte short: its slot exists and can be found, but the picture in it
    // cannot be drawn.
    ResourceSlot(pub, CutPictureSlot, std::vector<uint8_t>(picture.begin(), picture.end() - 1));
    // RGBQUAD also runs blue, green, red, so index 0 is red and index 1 blue. Both paletted
    // pictures share this table.
    const std::vector<RGBQUAD> colours = {{0, 0, 255, 0}, {255, 0, 0, 0}};
    ResourceSlot(pub, PalettedSlot, PackedDib(2, 1, 8, {0, 1}, colours));
    // At 4 bits the high half of a byte is the left pixel, so 0x01 holds index 0 and then index 1:
    // red, then blue, as in the other pictures.
    ResourceSlot(pub, FourBitSlot, PackedDib(2, 1, 4, {0x01}, colours));
    return pub.Build();
}

class ObjectImageTest : public testing::Test {
protected:
    // The publication file is written in the initialiser, before the body hands its path to the
    // player and installs the resource manager.
    ObjectImageTest() : publication(Publication()) {
        player.UsePublication(publication.Path());
        resources = &player.InstallResourceManager(1000);
    }

    // An object without a fill of its own over the rect, showing the image
    // of a stored resource of the slot and type.
    TestDrawnObject* Pictured(TestObjectView& view, const VRSRect& rect, int32_t slot,
                              int32_t type = VRSResourceManager::PictureFile) {
        return Showing(TestDrawnObject::Add(view.instance, "pictured", rect, log), MakeStoredResource(slot, type, 0));
    }
    // The same with an outside resource of the path.
    TestDrawnObject* PicturedOutside(TestObjectView& view, const std::string& path) {
        return Showing(TestDrawnObject::Add(view.instance, "outside", {0, 0, 4, 4}, log),
                       MakeOutsideResource(path, VRSExternalResourceIdentifier::LocationAsIs, 0));
    }
    // The object with the resource as its child, which its record names.
    static TestDrawnObject* Showing(TestDrawnObject* object, VRSResourceObject* resource) {
        object->InsertAfter(resource, nullptr);
        // The object finds its picture by this code, not by the child's position. Tests break the
        // link by overwriting the code while the resource stays a child.
        object->record.imageCode = resource->GetCode();
        return object;
    }
    // Goes from the object's first resource child to the manager's entry for its id. It needs an
    // object built through Showing, as it checks neither the child nor its type.
    int32_t OpenCount(TestDrawnObject& object) {
        auto* resource = static_cast<VRSResourceObject*>(object.GetResourceAt(0));
        return resources->GetResource(resource->GetResourceId())->GetOpenCount();
    }

    TestResourcePlayer player;
    TempFile publication;
    TestResourceManager* resources = nullptr;
    // Drawn objects go on writing here after they are added. The views holding them are locals of
    // the test bodies, so they are gone before this log is.
    std::vector<std::string> log;
};

struct LayoutCase {
    const char* name;
    VRSRect rect;
    VRSImageLayout layout;
    bool keepAspect;
    std::vector<Probe> probes;
};

// Right and bottom edges are exclusive. Stretch makes the 2 x 1 picture 6 x 4, so red fills x 2 to
// 4 and blue 5 to 7. Keeping the aspect in 6 x 5 gives 6 x 3, centred on rows 3 to 5, so rows 2
// and 6 stay white. Tiles start at x 2, 4 and 6, the last cut after its red pixel. Centring in 6 x
// 3 puts the picture at 2 + (6 - 2) / 2 = 4 across and 2 + (3 - 1) / 2 = 3 down.
const LayoutCase layoutCases[] = {
    {"Origin", {2, 2, 8, 6}, VRSLayoutOrigin, false, {{2, 2, Red}, {3, 2, Blue}, {4, 2, White}, {2, 3, White}}},
    {"Stretch", {2, 2, 8, 6}, VRSLayoutStretch, false,
     {{2, 2, Red}, {4, 5, Red}, {5, 2, Blue}, {7, 5, Blue}, {8, 2, White}, {2, 6, White}}},
    {"StretchKeepingTheAspect", {2, 2, 8, 7}, VRSLayoutStretch, true,
     {{2, 4, Red}, {7, 4, Blue}, {4, 2, White}, {4, 6, White}}},
    {"Tile", {2, 2, 7, 4}, VRSLayoutTile, false,
     {{2, 2, Red}, {3, 2, Blue}, {4, 3, Red}, {5, 3, Blue}, {6, 2, Red}, {7, 2, White}, {2, 4, White}}},
    {"Centre", {2, 2, 8, 5}, VRSLayoutCentre, false, {{4, 3, Red}, {5, 3, Blue}, {3, 3, White}, {4, 2, White}}},
};

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ObjectImageLayouts : public ObjectImageTest, public testing::WithParamInterface<LayoutCase> {};

// On the screen's view, straight or through a surface of its own (a
// draggable object keeps one), and on the printer's, which makes the image
// anew at each drawing.
TEST_P(ObjectImageLayouts, DrawsThePictureByItsLayout) {
    const struct {
        const char* name;
        bool interactive;
        bool draggable;
    } modes[] = {{"on screen", true, false}, {"through its own surface", true, true}, {"printed", false, false}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        TestObjectView view({.interactive = mode.interactive, .forceDIB = true, .colourDepth = 24});
        TestDrawnObject* object = Pictured(view, GetParam().rect, PictureSlot);
        object->record.draggable = mode.draggable;
        object->record.imageParameters.layout = GetParam().layout;
        object->record.imageParameters.keepAspect = GetParam().keepAspect;
        view.Show();
        // Makes sure the mode really takes the path it is named for; without this the draggable
        // turn could pass by drawing straight to the view.
        ASSERT_EQ(object->HasOwnSurface(), mode.draggable);
        view.Present();
        ExpectProbes(view, GetParam().probes);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ObjectImageLayouts, testing::ValuesIn(layoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(ObjectImageTest, AColourKeyLetsWhatLiesBelowShowThrough) {
    TestObjectView view({.forceDIB = true, .colourDepth = 24});
    // The rect is exactly the size of the picture, so each probe below hits one picture pixel: the
    // red one is kept, and the blue one, equal to the key, leaves the white page.
    TestDrawnObject* object = Pictured(view, {2, 2, 4, 3}, PictureSlot);
    object->record.imageParameters.layout = VRSLayoutOrigin;
    object->record.imageParameters.transparency = VRSTransparencyColourKey;
    object->record.imageParameters.colourKey = Blue;
    view.Show();
    view.Present();
    ExpectProbes(view, {{2, 2, Red}, {3, 2, White}});
}

// An interactive view keeps the image, and so the resource's lock, until the
// object goes; the printer's view frees it after each drawing.
TEST_F(ObjectImageTest, TheImageHoldsItsResourceOnlyWhileAnInteractiveViewShowsIt) {
    for (const bool interactive : {true, false}) {
        SCOPED_TRACE(interactive ? "on screen" : "on the printer's view");
        TestObjectView view({.interactive = interactive, .forceDIB = true, .colourDepth = 24});
        TestDrawnObject* object = Pictured(view, {0, 0, 4, 4}, PictureSlot);
        view.Show();
        view.Present();
        // Read after the drawing has finished, so a count of 1 means the image was kept and not
        // merely used.
        EXPECT_EQ(OpenCount(*object), interactive ? 1 : 0);
        // Drops the image an interactive view has kept, which takes the count from 1 to 0. On the
        // printer's view it is 0 already and must stay so.
        object->ReleaseSurfaces();
        EXPECT_EQ(OpenCount(*object), 0);
    }
}

class ObjectImageMissing : public ObjectImageTest, public testing::WithParamInterface<MissingPictureCase> {};

// Without a picture the object draws only what its children draw.
TEST_P(ObjectImageMissing, DrawsNothingOfItsOwn) {
    for (const bool interactive : {true, false}) {
        SCOPED_TRACE(interactive ? "on screen" : "on the printer's view");
        TestObjectView view({.interactive = interactive, .forceDIB = true, .colourDepth = 24});
        TestDrawnObject* object = Pictured(view, {2, 2, 8, 6}, GetParam().slot, GetParam().type);
        // The resource remains a child here; only the code in the record stops matching it.
        if (!GetParam().namesAChild)
            object->record.imageCode = VRSObjectCode(4, 1, 99);
        // The child fills just the lower right corner of the object. Red at (6, 4) shows that
        // drawing went on to the children, while white at (2, 2) and (5, 3) shows that the object
        // added nothing.
        TestDrawnObject::Add(*object, "child", {6, 4, 8, 6}, log, Red);
        view.Show();
        view.Present();
        ExpectProbes(view, {{2, 2, White}, {5, 3, White}, {6, 4, Red}});
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ObjectImageMissing,
                         testing::ValuesIn(MissingPictureCases(PictureSlot, CutPictureSlot, UnusedSlot)),
                         [](const testing::TestParamInfo<MissingPictureCase>& info) {
                             return std::string(info.param.name);
                         });

// Emptiness depends on whether the record leads to a resource that has a place to load from, not
// on whether its picture can be drawn: the cut picture counts as content, an outside resource with
// an empty path does not. A resource child that no code names does not count either, even when
// children are included.
TEST_F(ObjectImageTest, AnObjectIsEmptyWithoutAnImageResourceItCanFind) {
    TestObjectView view({});
    TempFile file(RedBlue(), ".bmp");
    const struct {
        const char* name;
        TestDrawnObject* object;
        bool empty;
    } cases[] = {
        {"no image code", TestDrawnObject::Add(view.instance, "plain", {0, 0, 4, 4}, log), true},
        {"a code naming no child",
         [&] {
             TestDrawnObject* object = Pictured(view, {0, 0, 4, 4}, PictureSlot);
             object->record.imageCode = VRSObjectCode(4, 1, 99);
             return object;
         }(),
         true},
        {"a stored resource", Pictured(view, {0, 0, 4, 4}, PictureSlot), false},
        {"a stored resource that cannot be drawn", Pictured(view, {0, 0, 4, 4}, CutPictureSlot), false},
        {"an outside file", PicturedOutside(view, file.Path()), false},
        {"an outside resource without a path", PicturedOutside(view, ""), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.object->IsEmpty(false), c.empty) << c.name;
        EXPECT_EQ(c.object->IsEmpty(true), c.empty) << c.name << ", with its children";
        // Added only after the first two checks, since it changes the answer with children for
        // good. The answer for the object alone must stay the same.
        TestDrawnObject::Add(*c.object, "filled child", {0, 0, 4, 4}, log, Red);
        EXPECT_FALSE(c.object->IsEmpty(true)) << c.name << ", with a filled child";
        EXPECT_EQ(c.object->IsEmpty(false), c.empty) << c.name << ", alone beside a filled child";
    }
}

struct DepthCase {
    const char* name;
    int32_t slot;
    int32_t bits;
    bool drawable;
};

// Only an 8-bit surface refuses a picture, and only one deeper than its own
// bits (without a player palette every 8-bit picture fits).
TEST_F(ObjectImageTest, OnlyADeeperPictureCannotBeDrawnAtEightBits) {
    const DepthCase cases[] = {
        {"24-bit picture, 8 bits", PictureSlot, 8, false},  {"24-bit picture, 16 bits", PictureSlot, 16, true},
        {"24-bit picture, 24 bits", PictureSlot, 24, true}, {"8-bit picture, 8 bits", PalettedSlot, 8, true},
        {"4-bit picture, 8 bits", FourBitSlot, 8, true},    {"no picture, 8 bits", CutPictureSlot, 8, true},
    };
    for (const bool interactive : {true, false}) {
        for (const DepthCase& c : cases) {
            // The resource manager is shared by all turns, so each case gets its own view and
            // object, and an image kept by one turn goes with its view.
            TestObjectView view({.interactive = interactive});
            TestDrawnObject* object = Pictured(view, {0, 0, 4, 4}, c.slot);
            view.instance.Activate(view);
            EXPECT_EQ(object->CanDrawAtDepth(c.bits), c.drawable) << c.name;
            // Nothing has been drawn, so the count shows what the depth question itself leaves
            // open. At 16 and 24 bits it is 0 even on an interactive view. At 8 bits the
            // interactive view keeps the image, except for the cut picture, which yields none to
            // keep.
            EXPECT_EQ(OpenCount(*object), interactive && c.bits == 8 && c.slot != CutPictureSlot ? 1 : 0)
                << c.name << (interactive ? ": the image stays for drawing" : ": the image goes again");
        }
    }
}

struct KindCase {
    int32_t kind;
    bool masked;
};

// Tiling covers the rect, so only the kind of the resource asks for a mask.
TEST_F(ObjectImageTest, MetafileResourcesNeedAMask) {
    const KindCase cases[] = {
        {VRSResourceManager::PictureFile, false},     {VRSResourceManager::WindowsMetafile, true},
        {VRSResourceManager::EnhancedMetafile, true}, {VRSResourceManager::CdrDrawing, true},
        {VRSResourceManager::ImageSequence, false},
    };
    for (const KindCase& c : cases) {
        TestObjectView view({});
        // The slot has no data, so the flags can only come from the kind given to the resource.
        TestDrawnObject* object = Pictured(view, {0, 0, 4, 4}, UnusedSlot, c.kind);
        object->record.imageParameters.layout = VRSLayoutTile;
        // Clears the flags first, so that the ones checked come from this computation alone.
        object->ResetFlags();
        object->ComputeFlags();
        // The two flags must come together or not at all; one without the other fails in either
        // direction.
        EXPECT_EQ(object->GetFlags() & (NeedsMask | NotOpaque), c.masked ? NeedsMask | NotOpaque : 0u)
            << "kind " << c.kind;
        // Naming a resource is enough to count as something to draw, although this slot holds no
        // picture.
        EXPECT_EQ(object->GetFlags() & NothingToDraw, 0u) << "kind " << c.kind;
    }
}

} // namespace
