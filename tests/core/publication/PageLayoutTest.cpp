/*
 * Exercises the automatic layout a page keeps for its children: objects go into and out of a page,
 * the page is resized, and the resulting rectangles, guides and stretch answers are compared with
 * worked numbers. Every test calls Make first, because it creates the page, hands it to the
 * chapter and starts the page's layout manager at the design rectangle. Expected positions follow
 * from that design of 600 x 400 and from the chapter's window size, which decides whether the page
 * may stretch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/layout/VRSGraphicalObjectContainerManager.h"
#include "core/publication/VRSPageInstanceCopy.h"
#include "core/publication/VRSPlayerChapter.h"
#include "core/publication/VRSPlayerPage.h"
#include "tests/core/layout/GuideDesigns.h"
#include "tests/support/TestGraphicalObject.h"

namespace {

// A graphical object that a page copy can clone.
class ClonableObject : public TestGraphicalObject {
public:
    ClonableObject(const VRSRect& design, bool stretches, std::vector<std::string>& log)
        : TestGraphicalObject("clonable", design, log), log(log) {
        stretchesHorizontally = stretches;
        stretchesVertically = stretches;
    }
    // Builds the clone from the design rectangle, not the current one, so a copy starts from the
    // design however the source was last laid out. Clones write to the same log as their source,
    // which therefore has to outlive them.
    VRSObject* Clone() const override { return new ClonableObject(designRect, stretchesHorizontally, log); }

private:
    std::vector<std::string>& log;
};

// A page of 600 x 400 in a chapter whose window is as large as given,
// laid out as reading the page does.
class PageLayoutTest : public testing::Test {
protected:
    void Make(int32_t windowWidth = 800, int32_t windowHeight = 600) {
        chapter.GetProperties()->windowWidth = windowWidth;
        chapter.GetProperties()->windowHeight = windowHeight;
        page = new VRSPlayerPage(MakeClassCode(0, 4), 1);
        page->GetProperties()->pageRect = {0, 0, 600, 400};
        chapter.InsertAfter(page, nullptr);
        page->GetLayoutManager()->Init(page->GetProperties()->pageRect);
    }

    TestGraphicalObject* NewObject(const VRSRect& design, bool stretches = false) {
        return new ClonableObject(design, stretches, log);
    }

    std::vector<int32_t> XGuides() const { return GuideDesigns(page->GetLayoutManager()->GetXGuides()); }

    std::vector<std::string> log;
    VRSPlayerChapter chapter{MakeClassCode(0, 2), 1};
    VRSPlayerPage* page = nullptr; // owned by the chapter
};

TEST_F(PageLayoutTest, InsertingAndRemovingObjectsKeepsTheLayoutCurrent) {
    Make();
    TestGraphicalObject* rigid = NewObject({100, 0, 300, 400});
    page->InsertAfter(rigid, nullptr);
    page->SetRect({0, 0, 800, 400});
    // The extra 200 goes to the margins in proportion to their design widths of 100 and 300, so 50
    // goes left and 150 right: 100 + 50 = 150, and the object keeps its width of 200.
    EXPECT_EQ(rigid->rect, VRSRect(150, 0, 350, 400));
    EXPECT_EQ(page->GetRect(), VRSRect(0, 0, 800, 400));

    TestGraphicalObject* stretching = NewObject({0, 0, 600, 400}, true);
    page->InsertBefore(stretching, rigid);
    page->SetRect({0, 0, 700, 400});
    EXPECT_EQ(stretching->rect, VRSRect(0, 0, 700, 400));
    // The extra 100 is shared out as 25 and 75, which puts the left edge at 100 + 25 = 125.
    EXPECT_EQ(rigid->rect, VRSRect(125, 0, 325, 400));

    ASSERT_TRUE(page->Remove(rigid, false));
    delete rigid;
    // The guides at 100 and 300 belonged to the removed object alone and go with it; those at the
    // page's edges remain.
    EXPECT_EQ(XGuides(), std::vector<int32_t>({0, 600}));
    EXPECT_TRUE(page->CanStretchHorizontally());
}

// The content's child position moves when an object goes in before it.
TEST_F(PageLayoutTest, AnObjectInsertedBeforeAnotherMovesItsContentAlong) {
    Make();
    TestGraphicalObject* text = NewObject({0, 50, 600, 250});
    text->contentHeight = 350;
    page->InsertAfter(text, nullptr);
    page->InsertBefore(NewObject({0, 0, 10, 10}), text);
    EXPECT_TRUE(page->HeightFollowsContent());
    // The text is 200 high by design and its content needs 350, so the page grows by the missing
    // 150: 400 + 150 = 550.
    EXPECT_EQ(page->GetHeightForWidth(600), 550);
}

// The grandchild belongs to its own parent's layout, which keeps its guides.
TEST_F(PageLayoutTest, RemovingAGrandchildLeavesThePagesLayoutAlone) {
    Make();
    TestGraphicalObject* frame = NewObject({100, 100, 300, 300});
    page->InsertAfter(frame, nullptr);
    TestGraphicalObject* inner = TestGraphicalObject::Add(*frame, "inner", {0, 0, 50, 50}, log);
    // These guide numbers exist in the page's layout as well, so treating the grandchild as a
    // direct child could disturb the page's own guides.
    inner->guides = {0, 1, 0, 1};
    ASSERT_TRUE(page->Remove(inner, true));
    delete inner;
    EXPECT_EQ(XGuides(), std::vector<int32_t>({0, 100, 300, 600}));
}

TEST_F(PageLayoutTest, APageAsLargeAsItsChaptersWindowDoesNotStretchThatWay) {
    const struct {
        int32_t windowWidth, windowHeight;
        bool horizontally, vertically;
    } cases[] = {
        {800, 600, true, true},
        {600, 600, false, true},
        {800, 400, true, false},
        {600, 400, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.windowWidth << " x " << c.windowHeight);
        Make(c.windowWidth, c.windowHeight);
        EXPECT_EQ(page->CanStretchHorizontally(), c.horizontally);
        EXPECT_EQ(page->CanStretchVertically(), c.vertically);
        // Make creates a new page each round, so the old one is taken out of the chapter and
        // deleted here first.
        ASSERT_TRUE(chapter.Remove(page, false));
        delete page;
    }
}

TEST_F(PageLayoutTest, ACopyLaysOutItsOwnClonesUnlimitedByTheWindow) {
    // The window equals the page's size, so the page itself cannot stretch and any stretching seen
    // below comes from the copy.
    Make(600, 400);
    TestGraphicalObject* own = NewObject({0, 0, 600, 400}, true);
    page->InsertAfter(own, nullptr);
    VRSPageInstanceCopy copy(*page);
    auto* clone = dynamic_cast<TestGraphicalObject*>(copy.GetAt(0));
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(page->CanStretchHorizontally());
    EXPECT_TRUE(copy.CanStretchHorizontally());
    EXPECT_TRUE(copy.CanStretchVertically());

    copy.SetRect({0, 0, 800, 500});
    EXPECT_EQ(clone->rect, VRSRect(0, 0, 800, 500));
    EXPECT_EQ(copy.GetRect(), VRSRect(0, 0, 800, 500));
    // Resizing the copy must not reach the source page's object, which stays at its design
    // rectangle.
    EXPECT_EQ(own->rect, VRSRect(0, 0, 600, 400));
    EXPECT_NE(copy.GetLayoutManager(), page->GetLayoutManager());
}

} // namespace
