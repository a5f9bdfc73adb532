#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/layout/VRSGraphicalObjectContainerManager.h"
#include "objects/pictures/VRSPlayerFrame.h"
#include "objects/pictures/VRSPlayerImage.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/support/HotSpotRecordWriter.h"
#include "tests/support/TestDrawnObject.h"
#include "tests/support/TestObjectView.h"
#include "tests/support/TestPublication.h"

namespace {

// A child whose height follows its content, as a text object's does: the
// height it needs at any width.
class ContentChild : public TestDrawnObject {
public:
    ContentChild(const VRSRect& rect, int32_t contentHeight, std::vector<std::string>& log)
        : TestDrawnObject("content", rect, log), contentHeight(contentHeight) {
        record.verticalMode = 2;
    }
    int32_t GetContentHeight(int32_t) override { return contentHeight; }

private:
    int32_t contentHeight;
};

// A frame with its design rect and modes, not yet placed.
std::unique_ptr<VRSPlayerFrame> MakeFrame(const VRSRect& design, int32_t horizontalMode = 1,
                                          int32_t verticalMode = 1) {
    auto frame = std::make_unique<VRSPlayerFrame>(MakeClassCode(1, 1), 1);
    VRSFrame::VRSFrameProperties& record = frame->GetFrameProperties();
    record.designRect = design;
    record.horizontalMode = horizontalMode;
    record.verticalMode = verticalMode;
    frame->GetContainerManager().Init(design);
    return frame;
}

// A child of the frame at a design rect relative to the frame; it stretches
// with the frame or keeps its size.
TestDrawnObject* AddChild(VRSPlayerFrame& frame, const char* name, const VRSRect& design, bool stretches,
                          std::vector<std::string>& log) {
    auto* child = new TestDrawnObject(name, design, log);
    child->record.horizontalMode = child->record.verticalMode = stretches ? 1 : 0;
    frame.InsertAfter(child, nullptr);
    return child;
}

// The frame of the layout cases: 40 x 20 at (10, 10), a child that fills it
// and stretches, and one of 10 x 10 at (5, 5) within it that keeps its size.
// The small one has been moved by a pixel on each axis since it was placed.
struct LaidOutFrame {
    std::vector<std::string> log;
    std::unique_ptr<VRSPlayerFrame> frame = MakeFrame({0, 0, 40, 20});
    TestDrawnObject* filling = AddChild(*frame, "filling", {0, 0, 40, 20}, true, log);
    TestDrawnObject* small = AddChild(*frame, "small", {5, 5, 15, 15}, false, log);

    LaidOutFrame() {
        frame->SetRect({10, 10, 50, 30});
        small->SetRect({16, 16, 26, 26});
    }
};

} // namespace

// A move takes the children along as they lie, the moved one too; a new size
// lays them out again through the guides: the extra room goes to the gaps
// beside the small child (5 and 25 wide, 5 and 5 high), which keeps its size.
TEST(FrameLayout, AMoveShiftsTheChildrenAndAResizeLaysThemOut) {
    const struct {
        const char* name;
        VRSRect frame, filling, small;
    } cases[] = {
        {"moved", {30, 40, 70, 60}, {30, 40, 70, 60}, {36, 46, 46, 56}},
        {"the same rect", {10, 10, 50, 30}, {10, 10, 50, 30}, {16, 16, 26, 26}},
        {"resized", {10, 10, 90, 50}, {10, 10, 90, 50}, {21, 25, 31, 35}},
        {"moved and resized", {20, 20, 100, 60}, {20, 20, 100, 60}, {31, 35, 41, 45}},
        {"only higher", {10, 10, 50, 40}, {10, 10, 50, 40}, {15, 20, 25, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutFrame f;
        f.frame->SetRect(c.frame);
        EXPECT_EQ(f.frame->GetRect(), c.frame);
        EXPECT_EQ(f.filling->GetRect(), c.filling);
        EXPECT_EQ(f.small->GetRect(), c.small);
    }
}

// Laid out for a rect without being drawn: the rect becomes the frame's.
TEST(FrameLayout, SetLayoutRectLaysOutAndTakesTheRect) {
    LaidOutFrame f;
    f.frame->SetLayoutRect({10, 10, 90, 50});
    EXPECT_EQ(f.frame->GetRect(), VRSRect(10, 10, 90, 50));
    EXPECT_EQ(f.filling->GetRect(), VRSRect(10, 10, 90, 50));
    EXPECT_EQ(f.small->GetRect(), VRSRect(21, 25, 31, 35));
}

// Mode 0 on an axis keeps the frame from stretching on it whatever its
// children allow; otherwise the children decide: one that keeps its size
// across the whole frame leaves no room to share.
TEST(FrameLayout, StretchesOnlyWhereItsModesAndItsChildrenLet) {
    const struct {
        const char* name;
        int32_t horizontalMode, verticalMode;
        bool childStretches;
        bool stretchesHorizontally, stretchesVertically;
    } cases[] = {
        {"a stretching child", 1, 1, true, true, true},
        {"mode 0 across", 0, 1, true, false, true},
        {"mode 0 down", 1, 0, true, true, false},
        {"mode 0 both ways", 0, 0, true, false, false},
        {"a rigid child across the whole frame", 1, 1, false, false, false},
        {"mode 3 with a stretching child", 3, 3, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        auto frame = MakeFrame({0, 0, 40, 20}, c.horizontalMode, c.verticalMode);
        AddChild(*frame, "child", {0, 0, 40, 20}, c.childStretches, log);
        EXPECT_EQ(frame->StretchesHorizontally(), c.stretchesHorizontally);
        EXPECT_EQ(frame->StretchesVertically(), c.stretchesVertically);
    }
}

// A child that follows its content makes the frame follow its own, with
// the child's height below the child's top.
TEST(FrameLayout, FollowsTheContentOfItsChildren) {
    std::vector<std::string> log;
    auto frame = MakeFrame({0, 0, 40, 20});
    AddChild(*frame, "plain", {0, 0, 40, 20}, true, log);
    EXPECT_FALSE(frame->IsContentSized());
    frame->InsertAfter(new ContentChild({0, 5, 40, 20}, 50, log), nullptr);
    EXPECT_TRUE(frame->IsContentSized());
    EXPECT_EQ(frame->GetContentHeight(40), 55);
}

// Only the graphical kinds belong in a frame.
TEST(FrameChildren, AcceptsTheGraphicalCategoryOnly) {
    auto frame = MakeFrame({0, 0, 40, 20});
    const struct {
        uint16_t category, classIndex;
        bool accepted;
    } cases[] = {
        {0, 4, false}, {1, 0, true}, {1, 3, true}, {1, 41, true}, {2, 0, false}, {3, 1, false}, {4, 0, false},
        {4, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame->AcceptsChild(MakeClassCode(c.category, c.classIndex)), c.accepted)
            << c.category << "," << c.classIndex;
}

// Children are taken into the layout as they come and leave it as they go;
// a grandchild leaves only its own parent's.
TEST(FrameChildren, InsertionAndRemovalAttachAndDetach) {
    std::vector<std::string> log;
    auto frame = MakeFrame({0, 0, 40, 20});
    const VRSGraphicalObjectContainerManager& layout = frame->GetContainerManager();
    ASSERT_EQ(layout.GetXGuides().size(), 2u);
    auto* first = new TestDrawnObject("first", {5, 5, 15, 15}, log);
    frame->InsertAfter(first, nullptr);
    EXPECT_EQ(layout.GetXGuides().size(), 4u);
    auto* second = new TestDrawnObject("second", {20, 2, 30, 8}, log);
    frame->InsertBefore(second, first);
    EXPECT_EQ(layout.GetXGuides().size(), 6u);
    EXPECT_EQ(second->GetGuides().left, 3);
    EXPECT_EQ(first->GetRect(), VRSRect(5, 5, 15, 15)) << "placed on its design";

    auto* grandchild = TestDrawnObject::Add(*first, "grandchild", {1, 1, 2, 2}, log);
    ASSERT_TRUE(frame->Remove(grandchild, true));
    delete grandchild;
    EXPECT_EQ(layout.GetXGuides().size(), 6u);
    ASSERT_TRUE(frame->Remove(second, false));
    delete second;
    EXPECT_EQ(layout.GetXGuides().size(), 4u);
    EXPECT_EQ(first->GetGuides().left, 1);
}

// The copy that a second view makes keeps the record and lays out its own
// children with a layout of its own.
TEST(FrameCopy, CarriesItsRecordAndLaysOutItsOwnChildren) {
    LaidOutFrame f;
    f.frame->GetFrameProperties().passThrough = 0x12;
    std::unique_ptr<VRSObject> copied(f.frame->Clone());
    auto& copy = dynamic_cast<VRSPlayerFrame&>(*copied);
    EXPECT_EQ(copy.GetFrameProperties().designRect, VRSRect(0, 0, 40, 20));
    EXPECT_EQ(copy.GetFrameProperties().passThrough, 0x12);
    EXPECT_EQ(copy.GetProperties(), &copy.GetFrameProperties());
    ASSERT_NE(&copy.GetContainerManager(), &f.frame->GetContainerManager());
    EXPECT_EQ(copy.GetContainerManager().GetXGuides().size(), 4u);

    copy.SetRect({10, 10, 90, 50});
    auto* copiedSmall = dynamic_cast<TestDrawnObject*>(copy.GetAt(1));
    ASSERT_NE(copiedSmall, nullptr);
    EXPECT_EQ(copiedSmall->GetRect(), VRSRect(21, 25, 31, 35));
    EXPECT_EQ(f.small->GetRect(), VRSRect(16, 16, 26, 26)) << "the original's children stay";
}

// The stored frame is the hot-spot record with the children's folders
// after it; the layout starts from the design rect read.
TEST(FrameReading, ReadsItsRecordThenItsChildrenIntoItsLayout) {
    RegisterPlayerClasses();
    PublicationWriter writer;
    FolderWriter& folder = writer.Slot(0).Object(1, 1, 3);
    HotSpotFields frameFields;
    frameFields.graphical.left = 100, frameFields.graphical.top = 50;
    frameFields.graphical.right = 140, frameFields.graphical.bottom = 70;
    WriteHotSpotRecord(folder, frameFields);
    HotSpotFields childFields;
    childFields.graphical.left = 0, childFields.graphical.top = 0;
    childFields.graphical.right = 40, childFields.graphical.bottom = 20;
    WriteHotSpotRecord(folder.Object(1, 3, 4), childFields);
    TestPublication publication(writer);
    publication.Open(SlotKey(0));
    VRSPlayerFrame frame(MakeClassCode(1, 1), 3);
    frame.Read(publication.File());

    EXPECT_EQ(frame.GetDesignRect(), VRSRect(100, 50, 140, 70));
    auto* image = dynamic_cast<VRSPlayerImage*>(frame.GetAt(0));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(frame.GetContainerManager().GetXGuides().size(), 2u) << "the child lies on the frame's edges";
    EXPECT_EQ(image->GetGuides().right, 1);
    frame.SetRect({100, 50, 180, 90});
    EXPECT_EQ(image->GetRect(), VRSRect(100, 50, 180, 90));
}

// Placed again at the rect it was copied with, as the layout of the page's
// copy places it, the copy's children lie within it as the original's do.
TEST(FrameCopy, ItsChildrenLieWithinItsRect) {
    LaidOutFrame f;
    std::unique_ptr<VRSObject> copied(f.frame->Clone());
    auto& copy = dynamic_cast<VRSPlayerFrame&>(*copied);
    copy.SetRect({10, 10, 50, 30});
    ASSERT_EQ(copy.GetChildCount(), 2);
    EXPECT_EQ(dynamic_cast<TestDrawnObject&>(*copy.GetAt(0)).GetRect(), VRSRect(10, 10, 50, 30));
    EXPECT_EQ(dynamic_cast<TestDrawnObject&>(*copy.GetAt(1)).GetRect(), VRSRect(15, 15, 25, 25));
}

namespace {

// A page of 100 x 60 showing a frame of 40 x 20 at (10, 10) whose child,
// at (5, 5) within it, is hidden at start.
struct ShownFrame {
    TestObjectView view{{.page = {0, 0, 100, 60}}};
    std::vector<std::string> log;
    VRSPlayerFrame* frame;
    TestDrawnObject* hidden;

    ShownFrame() {
        auto made = MakeFrame({0, 0, 40, 20});
        frame = made.release();
        view.instance.InsertAfter(frame, nullptr);
        hidden = AddChild(*frame, "hidden", {5, 5, 15, 15}, false, log);
        hidden->record.visibleAtStart = false;
        hidden->fill = RGB(255, 0, 0);
        frame->SetRect({10, 10, 50, 30});
        view.Show();
    }
};

} // namespace

// A child of a frame shown later is placed by the frame's layout where the
// frame is now, also after the frame was moved.
TEST(FrameShowing, AChildShownLaterIsPlacedWhereTheFrameIs) {
    const struct {
        const char* name;
        VRSRect frame, child;
    } cases[] = {
        {"in place", {10, 10, 50, 30}, {15, 15, 25, 25}},
        {"moved", {40, 30, 80, 50}, {45, 35, 55, 45}},
        {"resized", {10, 10, 90, 50}, {21, 25, 31, 35}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShownFrame f;
        ASSERT_FALSE(f.hidden->IsVisible());
        f.frame->SetRect(c.frame);
        f.hidden->SetRect({0, 0, 1, 1});
        f.hidden->ShowWithTransition(false);
        EXPECT_TRUE(f.hidden->IsVisible());
        EXPECT_EQ(f.hidden->GetRect(), c.child);
    }
}

// The image's picture layout alone decides its stretching: origin keeps its
// size, stretch, tile and centre take the room given, on both axes.
TEST(ImageLayout, StretchesUnlessItsPictureLiesAtItsOrigin) {
    const struct {
        int32_t layout;
        int32_t horizontalMode, verticalMode;
        VRSObjectCode image;
        bool stretches;
    } cases[] = {
        {VRSLayoutOrigin, 1, 1, {4, 1, 1}, false}, {VRSLayoutOrigin, 1, 1, {0, 0, 0}, false},
        {VRSLayoutStretch, 0, 0, {4, 1, 1}, true}, {VRSLayoutStretch, 0, 0, {0, 0, 0}, true},
        {VRSLayoutTile, 0, 2, {4, 1, 1}, true},    {VRSLayoutCentre, 3, 0, {4, 1, 1}, true},
    };
    for (const auto& c : cases) {
        VRSPlayerImage image(MakeClassCode(1, 3), 1);
        VRSImage::VRSImageProperties& record = image.GetImageProperties();
        record.imageParameters.layout = c.layout;
        record.horizontalMode = c.horizontalMode;
        record.verticalMode = c.verticalMode;
        record.imageCode = c.image;
        EXPECT_EQ(image.StretchesHorizontally(), c.stretches) << "layout " << c.layout;
        EXPECT_EQ(image.StretchesVertically(), c.stretches) << "layout " << c.layout;
        EXPECT_EQ(image.GetProperties(), &record);
    }
}

TEST(ImageCopy, CarriesItsRecord) {
    VRSPlayerImage image(MakeClassCode(1, 6), 2);
    image.GetImageProperties().designRect = {1, 2, 3, 4};
    image.GetImageProperties().imageParameters.layout = VRSLayoutOrigin;
    std::unique_ptr<VRSObject> copied(image.Clone());
    auto& copy = dynamic_cast<VRSPlayerImage&>(*copied);
    EXPECT_EQ(copy.GetCode(), VRSObjectCode(1, 6, 2));
    EXPECT_EQ(copy.GetImageProperties().designRect, VRSRect(1, 2, 3, 4));
    EXPECT_FALSE(copy.StretchesHorizontally());
}
