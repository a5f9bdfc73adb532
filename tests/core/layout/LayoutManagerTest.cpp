#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/layout/VRSGraphicalObjectContainerManager.h"
#include "core/publication/VRSPageInstance.h"
#include "tests/core/layout/GuideDesigns.h"
#include "tests/support/TestGraphicalObject.h"

namespace {

using Kind = VRSGraphicalObjectContainerManager::Kind;

// A child of a laid-out page, as a table row says.
struct ChildSpec {
    VRSRect design;
    bool stretchesHorizontally = false;
    bool stretchesVertically = false;
    int32_t contentHeight = -1; // >= 0: the height follows the content
    bool nothingToMeasure = false; // follows its content, but gives no height for it
};

// An object set to follow its content that has no content height to give,
// as every kind but text and frame (-1).
class NothingToMeasure : public TestGraphicalObject {
public:
    using TestGraphicalObject::TestGraphicalObject;
    bool IsContentSized() const override { return true; }
};

// A text whose lines wrap: its content needs `area / width` rows.
class WrappingText : public TestGraphicalObject {
public:
    WrappingText(const VRSRect& design, int32_t area, std::vector<std::string>& log)
        : TestGraphicalObject("text", design, log), area(area) {
        contentHeight = 0;
    }
    int32_t GetContentHeight(int32_t width) override {
        widthsAsked.push_back(width);
        return area / width;
    }

    int32_t area;
    std::vector<int32_t> widthsAsked;
};

// A page instance of the design rectangle holding the children, laid out by
// its own manager.
class Layout {
public:
    Layout(const VRSRect& design, const std::vector<ChildSpec>& specs) {
        for (const ChildSpec& spec : specs)
            Add(spec);
        manager.Init(design);
    }

    TestGraphicalObject* Add(const ChildSpec& spec) {
        TestGraphicalObject* child = spec.nothingToMeasure ? new NothingToMeasure("child", spec.design, log)
                                                           : new TestGraphicalObject("child", spec.design, log);
        page.InsertAfter(child, nullptr);
        child->stretchesHorizontally = spec.stretchesHorizontally;
        child->stretchesVertically = spec.stretchesVertically;
        child->contentHeight = spec.contentHeight;
        children.push_back(child);
        return child;
    }

    // Takes the child away as a page does: out of the tree, then out of the layout.
    void Detach(TestGraphicalObject* child) {
        page.Remove(child, false);
        manager.DetachChild(child);
        delete child;
        std::erase(children, child);
    }

    // The design rectangle a child's four guides give back.
    VRSRect GuidedRect(TestGraphicalObject& child) const {
        const auto& g = child.guides;
        const auto& xs = manager.GetXGuides();
        const auto& ys = manager.GetYGuides();
        return {xs[g.left].design, ys[g.top].design, xs[g.right].design, ys[g.bottom].design};
    }

    std::vector<std::string> log;
    VRSPageInstance page{nullptr};
    VRSGraphicalObjectContainerManager manager{page};
    std::vector<TestGraphicalObject*> children;
};

// ---- Placing at a new size

TEST(LayoutPlacing, ChildrenTakeTheirShareOfTheNewSize) {
    const struct {
        const char* name;
        VRSRect design;
        std::vector<ChildSpec> children;
        VRSRect given;
        std::vector<VRSRect> placed;
    } cases[] = {
        {"one stretching child fills the wider page", {0, 0, 600, 400}, {{{0, 0, 600, 400}, true}},
         {0, 0, 800, 400}, {{0, 0, 800, 400}}},
        // 100 x 100 / 300 = 33 to the first, 67 x 200 / 200 = 67 to the second.
        {"two stretches share 33 and 67, the edge lands exactly", {0, 0, 300, 400},
         {{{0, 0, 100, 400}, true}, {{100, 0, 300, 400}, true}}, {0, 0, 400, 400},
         {{0, 0, 133, 400}, {133, 0, 400, 400}}},
        // 50 of the 200 extra to the gap of 100 before it, 150 to the 300 after.
        {"a rigid child keeps its width, the gaps share 100 : 300", {0, 0, 600, 400}, {{{100, 0, 300, 400}}},
         {0, 0, 800, 400}, {{150, 0, 350, 400}}},
        {"the children move with the page's place", {0, 0, 600, 400}, {{{100, 50, 300, 400}}},
         {10, 20, 610, 420}, {{110, 70, 310, 420}}},
        // Less height than the design gives no room to share out.
        {"a smaller page narrows the stretches but keeps their height", {0, 0, 600, 400},
         {{{0, 0, 600, 400}, true, true}}, {0, 0, 300, 200}, {{0, 0, 300, 400}}},
        // 50000 x 100000 does not fit in 32 bits.
        {"a share whose product passes 32 bits", {0, 0, 100000, 400}, {{{0, 0, 100000, 400}, true}},
         {0, 0, 150000, 400}, {{0, 0, 150000, 400}}},
        // The text needs 350 where it was 200 high: its bottom guide moves 150 down.
        {"a content-sized child grows to its content", {0, 0, 600, 400},
         {{{0, 50, 600, 250}, false, false, 350}}, {0, 0, 600, 550}, {{0, 50, 600, 400}}},
        // 100 more than the content needs: 25 to the gap above, 75 below.
        {"room beyond the content goes to the proportional gaps", {0, 0, 600, 400},
         {{{0, 50, 600, 250}, false, false, 350}}, {0, 0, 600, 650}, {{0, 75, 600, 425}}},
        {"a child with nothing to measure keeps its design place", {0, 0, 600, 400},
         {{{0, 50, 600, 250}, false, false, -1, true}}, {0, 0, 600, 400}, {{0, 50, 600, 250}}},
        // Its guide keeps its 200 below the top; the 150 extra is shared 50 : 150.
        {"a child with nothing to measure keeps its height in a taller page", {0, 0, 600, 400},
         {{{0, 50, 600, 250}, false, false, -1, true}}, {0, 0, 600, 550}, {{0, 87, 600, 287}}},
        // The inverted child's top guide (300) is computed after the text's bottom (250).
        {"an inverted child below a text does not hold the text's bottom", {0, 0, 600, 400},
         {{{0, 50, 600, 250}, false, false, 350}, {{100, 300, 200, 250}}}, {0, 0, 600, 550},
         {{0, 50, 600, 400}, {100, 450, 200, 400}}},
        // Top and bottom share one guide, which cannot follow itself: 250 and
        // 150 share the 100 extra.
        {"a zero-height child cannot follow its content", {0, 0, 600, 400},
         {{{0, 250, 600, 250}, false, false, 100}}, {0, 0, 600, 500}, {{0, 312, 600, 312}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout(c.design, c.children);
        layout.manager.SetRect(c.given);
        for (size_t i = 0; i < c.placed.size(); ++i)
            EXPECT_EQ(layout.children[i]->rect, c.placed[i]) << "child " << i;
    }
}

TEST(LayoutPlacing, AttachingPutsEveryChildBackOnItsDesign) {
    Layout layout({0, 0, 600, 400}, {{{0, 0, 600, 400}, true}});
    layout.manager.SetRect({0, 0, 800, 400});
    ASSERT_EQ(layout.children[0]->rect, VRSRect(0, 0, 800, 400));
    layout.manager.AttachChild(layout.Add({{100, 100, 200, 200}}), true);
    EXPECT_EQ(layout.children[0]->rect, VRSRect(0, 0, 600, 400));
    EXPECT_EQ(layout.children[1]->rect, VRSRect(100, 100, 200, 200));
}

TEST(LayoutPlacing, AnUnchangedSizeOnlyMovesTheChildren) {
    Layout layout({0, 0, 600, 400}, {{{0, 0, 600, 400}, true}});
    layout.manager.SetRect({0, 0, 800, 400});
    layout.manager.SetRect({30, 40, 830, 440});
    EXPECT_EQ(layout.children[0]->rect, VRSRect(30, 40, 830, 440));
}

// ---- Analysis

TEST(LayoutAnalysis, GuidesAndStretchingFollowTheChildren) {
    const struct {
        const char* name;
        std::vector<ChildSpec> children;
        std::vector<Kind> xKinds;
        bool stretchesHorizontally, stretchesVertically, followsContent;
    } cases[] = {
        {"an empty page stretches", {}, {Kind::Fixed, Kind::Proportional}, true, true, false},
        {"a stretching child spans a proportional edge", {{{0, 0, 600, 400}, true, true}},
         {Kind::Fixed, Kind::Proportional}, true, true, false},
        {"a rigid child across the page holds it", {{{0, 0, 600, 400}}}, {Kind::Fixed, Kind::Rigid}, false, false,
         false},
        {"a rigid child inside leaves the gaps proportional", {{{100, 0, 300, 400}}},
         {Kind::Fixed, Kind::Proportional, Kind::Rigid, Kind::Proportional}, true, false, false},
        {"a content-sized child makes the height follow", {{{0, 50, 600, 250}, false, false, 350}},
         {Kind::Fixed, Kind::Proportional}, true, true, true},
        {"a stretching child past the edge is held rigid", {{{0, 0, 700, 400}, true}},
         {Kind::Fixed, Kind::Rigid, Kind::Rigid}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout({0, 0, 600, 400}, c.children);
        std::vector<Kind> kinds;
        for (const auto& guide : layout.manager.GetXGuides())
            kinds.push_back(guide.kind);
        EXPECT_EQ(kinds, c.xKinds);
        EXPECT_EQ(layout.manager.CanStretchHorizontally(), c.stretchesHorizontally);
        EXPECT_EQ(layout.manager.CanStretchVertically(), c.stretchesVertically);
        EXPECT_EQ(layout.manager.HeightFollowsContent(), c.followsContent);
    }
}

TEST(LayoutAnalysis, TheEdgeOfAStretchingChildHasItsWholeDistance) {
    Layout layout({0, 0, 600, 400}, {{{0, 0, 600, 400}, true}});
    const auto& edge = layout.manager.GetXGuides()[1];
    EXPECT_EQ(edge.kind, Kind::Proportional);
    EXPECT_EQ(edge.reference, 0);
    EXPECT_EQ(edge.distance, 600);
}

// ---- The height the content needs

TEST(LayoutContentHeight, TheHeightForAWidthGrowsWithTheContent) {
    Layout layout({0, 0, 600, 400}, {{{0, 50, 600, 250}, false, false, 350}});
    EXPECT_EQ(layout.manager.GetHeightForWidth(600), 550);
}

TEST(LayoutContentHeight, ANewWidthRecomputesTheVerticalGuides) {
    Layout layout({0, 0, 600, 400}, {});
    auto* text = new WrappingText({0, 50, 600, 250}, 601 * 301, layout.log);
    layout.page.InsertAfter(text, nullptr);
    layout.manager.AttachChild(text, true);
    // The content is measured at its guides' distance plus one.
    EXPECT_EQ(layout.manager.GetHeightForWidth(600), 50 + 301 + 150);
    EXPECT_EQ(text->widthsAsked.back(), 601);
    EXPECT_EQ(layout.manager.GetHeightForWidth(300), 50 + 601 + 150);
    EXPECT_EQ(text->widthsAsked.back(), 301);
}

// The child hangs on the page's bottom, below a rigid band.
TEST(LayoutContentHeight, AChildWithNothingToMeasureLeavesTheDesignHeight) {
    Layout layout({0, 0, 600, 400}, {{{0, 0, 600, 50}}, {{0, 50, 600, 400}, false, false, -1, true}});
    EXPECT_TRUE(layout.manager.HeightFollowsContent());
    EXPECT_EQ(layout.manager.GetHeightForWidth(600), 400);
}

// A computation for a taller rectangle shares that rectangle's room out; the
// content itself needs no more than before.
TEST(LayoutContentHeight, TheHeightForAWidthIsTheContentsAfterATallerRect) {
    Layout layout({0, 0, 600, 400}, {{{0, 50, 600, 250}, false, false, 350}});
    layout.manager.SetRect({0, 0, 600, 900});
    EXPECT_EQ(layout.manager.GetHeightForWidth(600), 550);
}

// ---- Attaching and detaching

// Every case leaves the guides of a child 300..400 on a 600 x 600 page, on both axes.
TEST(LayoutGuides, DetachingRemovesOnlyTheGuidesNothingElseUses) {
    const struct {
        const char* name;
        VRSRect leaving;
    } cases[] = {
        {"a child with guides of its own", {100, 100, 200, 200}},
        {"a child sharing a guide", {300, 300, 350, 350}},
        {"a zero-width child inside the page", {200, 200, 200, 200}},
        {"a zero-width child before the page", {-50, -50, -50, -50}},
        {"an inverted child", {250, 250, 150, 150}},
        {"an inverted child before the page", {-20, -20, -60, -60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout({0, 0, 600, 600}, {{c.leaving}, {{300, 300, 400, 400}}});
        TestGraphicalObject* staying = layout.children[1];
        layout.Detach(layout.children[0]);
        const std::vector<int32_t> remaining = {0, 300, 400, 600};
        EXPECT_EQ(GuideDesigns(layout.manager.GetXGuides()), remaining);
        EXPECT_EQ(GuideDesigns(layout.manager.GetYGuides()), remaining);
        EXPECT_EQ(layout.GuidedRect(*staying), VRSRect(300, 300, 400, 400));
        layout.manager.SetRect({0, 0, 600, 600});
        EXPECT_EQ(staying->rect, VRSRect(300, 300, 400, 400));
    }
}

TEST(LayoutGuides, AttachingKeepsEveryChildOnItsOwnGuides) {
    const struct {
        const char* name;
        VRSRect arriving;
        std::vector<int32_t> guides;
    } cases[] = {
        {"a child before the page shifts the edges", {-50, -50, 100, 100}, {-50, 0, 100, 300, 400, 600}},
        {"a child sharing a guide adds one", {300, 300, 500, 500}, {0, 300, 400, 500, 600}},
        {"an inverted child", {250, 250, 150, 150}, {0, 150, 250, 300, 400, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout({0, 0, 600, 600}, {{{300, 300, 400, 400}}});
        TestGraphicalObject* arriving = layout.Add({c.arriving});
        layout.manager.AttachChild(arriving, true);
        EXPECT_EQ(GuideDesigns(layout.manager.GetXGuides()), c.guides);
        EXPECT_EQ(GuideDesigns(layout.manager.GetYGuides()), c.guides);
        EXPECT_EQ(layout.GuidedRect(*layout.children[0]), VRSRect(300, 300, 400, 400));
        EXPECT_EQ(layout.GuidedRect(*arriving), c.arriving);
        layout.manager.SetRect({0, 0, 600, 600});
        EXPECT_EQ(layout.children[0]->rect, VRSRect(300, 300, 400, 400));
    }
}

TEST(LayoutGuides, ADetachedChildHasNoGuides) {
    Layout layout({0, 0, 600, 600}, {{{100, 100, 200, 200}}});
    TestGraphicalObject* child = layout.children[0];
    layout.page.Remove(child, false);
    layout.manager.DetachChild(child);
    EXPECT_EQ(child->guides.left, -1);
    EXPECT_EQ(child->guides.bottom, -1);
    EXPECT_EQ(layout.manager.GetXGuides().size(), 2u);
    delete child;
}

// Children attached before Init are placed all the same, on the guides of
// an empty design: one at 0 on each axis is both edges.
TEST(LayoutGuides, BeforeInitTheEdgesAreThoseOfAnEmptyDesign) {
    std::vector<std::string> log;
    VRSPageInstance page{nullptr};
    VRSGraphicalObjectContainerManager manager{page};
    EXPECT_EQ(GuideDesigns(manager.GetXGuides()), std::vector<int32_t>{0});
    EXPECT_EQ(GuideDesigns(manager.GetYGuides()), std::vector<int32_t>{0});
    auto* child = TestGraphicalObject::Add(page, "child", {10, 20, 110, 220}, log);
    manager.AttachChild(child, true);
    EXPECT_EQ(GuideDesigns(manager.GetXGuides()), (std::vector<int32_t>{0, 10, 110}));
    EXPECT_EQ(GuideDesigns(manager.GetYGuides()), (std::vector<int32_t>{0, 20, 220}));
    EXPECT_EQ(child->rect, VRSRect(10, 20, 110, 220));
}

// A copy bound to another container builds over that container's children.
TEST(LayoutGuides, ACopyLaysOutItsOwnContainer) {
    Layout source({0, 0, 600, 400}, {{{0, 0, 600, 400}, true}});
    VRSPageInstance other{nullptr};
    auto* child = TestGraphicalObject::Add(other, "other", {100, 0, 300, 400}, source.log);
    VRSGraphicalObjectContainerManager copy(other, &source.manager);
    copy.Init({0, 0, 600, 400});
    copy.SetRect({0, 0, 800, 400});
    EXPECT_EQ(child->rect, VRSRect(150, 0, 350, 400));
    EXPECT_EQ(source.children[0]->rect, VRSRect(0, 0, 600, 400));
}

} // namespace
