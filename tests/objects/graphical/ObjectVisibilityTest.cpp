#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "presentation/views/VRSScreenBuffer.h"
#include "tests/support/GraphicalRecordWriter.h"
#include "tests/support/TestDrawnObject.h"
#include "tests/support/TestObjectView.h"

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);

// A parent with one child; the case sets up their records.
struct VisibilityCase {
    const char* name;
    std::function<void(TestDrawnObject& parent, TestDrawnObject& child)> setUp;
    bool interactive;
    bool parentVisible, childVisible;
};

const VisibilityCase visibilityCases[] = {
    {"VisibleAtStart", [](TestDrawnObject&, TestDrawnObject&) {}, true, true, true},
    {"ChildNotVisibleAtStart", [](TestDrawnObject&, TestDrawnObject& c) { c.record.visibleAtStart = false; }, true,
     true, false},
    {"AChildOfAHiddenParentStaysHidden", [](TestDrawnObject& p, TestDrawnObject&) { p.record.visibleAtStart = false; },
     true, false, false},
    {"ShowEffectBringsItInLater",
     [](TestDrawnObject& p, TestDrawnObject&) {
         GraphicalFields fields;
         fields.showTransition = "Fade";
         ASSERT_TRUE(ReadGraphicalRecord(fields, p.record));
     },
     true, false, false},
    {"ShowAnimationOfItsOwnBringsItInLater",
     [](TestDrawnObject& p, TestDrawnObject& c) { p.record.showAnimation = c.GetCode(); }, true, false, false},
    {"ShowAnimationNamingNothingHere",
     [](TestDrawnObject& p, TestDrawnObject&) { p.record.showAnimation = {1, 50, 9}; }, true, true, true},
    {"PrinterShowsEveryObject",
     [](TestDrawnObject& p, TestDrawnObject& c) {
         p.record.visibleAtStart = false;
         c.record.visibleAtStart = false;
         p.record.showAnimation = c.GetCode();
     },
     false, true, true},
};

class ObjectVisibility : public testing::TestWithParam<VisibilityCase> {};

} // namespace

// What BeginPageInstance makes visible: on an interactive view what the
// record shows at start, unless an animation of the object's own is to
// bring it in, and never below a hidden parent; on the printer's view
// everything. Hidden objects draw nothing.
TEST_P(ObjectVisibility, AtPageStart) {
    const VisibilityCase& c = GetParam();
    TestObjectView view({.interactive = c.interactive});
    std::vector<std::string> log;
    auto* parent = TestDrawnObject::Add(view.instance, "parent", {0, 0, 10, 10}, log, Red);
    auto* child = TestDrawnObject::Add(*parent, "child", {2, 2, 5, 5}, log, Red);
    c.setUp(*parent, *child);
    view.Show();
    view.Present();
    EXPECT_EQ(parent->IsVisible(), c.parentVisible);
    EXPECT_EQ(child->IsVisible(), c.childVisible);
    std::vector<std::string> drawn;
    if (c.parentVisible)
        drawn.push_back("parent");
    if (c.childVisible && c.parentVisible)
        drawn.push_back("child");
    EXPECT_EQ(log, drawn);
    EXPECT_EQ(parent->IsTransparent(), !c.parentVisible);
}

INSTANTIATE_TEST_SUITE_P(Table, ObjectVisibility, testing::ValuesIn(visibilityCases),
                         [](const testing::TestParamInfo<VisibilityCase>& info) {
                             return std::string(info.param.name);
                         });

// Only an interactive view runs transitions and animations.
TEST(ObjectVisibility, OnlyInteractiveViewsMove) {
    for (bool interactive : {true, false}) {
        TestObjectView view({.interactive = interactive});
        std::vector<std::string> log;
        auto* object = TestDrawnObject::Add(view.instance, "object", {0, 0, 10, 10}, log, Red);
        object->record.draggable = true;
        view.Show();
        EXPECT_EQ(object->HasTransitionOrAnimation(), interactive);
    }
}

// Leaving the page lets every surface go; showing it again makes them anew.
TEST(ObjectVisibility, EndingThePageInstanceReleasesTheSurfaces) {
    TestObjectView view({});
    std::vector<std::string> log;
    auto* parent = TestDrawnObject::Add(view.instance, "parent", {0, 0, 10, 10}, log, Red);
    parent->record.opacity = 100;
    auto* child = TestDrawnObject::Add(*parent, "child", {2, 2, 5, 5}, log, Red);
    child->record.surfaceSwitch = 1;
    view.Show();
    ASSERT_TRUE(parent->HasOwnSurface());
    ASSERT_TRUE(child->HasOwnSurface());
    EXPECT_EQ(dynamic_cast<VRSObjectSurface*>(child->GetSurface())->GetParent(), parent->GetSurface());

    view.instance.Deactivate();
    EXPECT_FALSE(parent->HasOwnSurface());
    EXPECT_EQ(parent->GetSurface(), nullptr);
    EXPECT_EQ(child->GetSurface(), nullptr);

    view.Show();
    EXPECT_TRUE(child->HasOwnSurface());
}

// A copy keeps the code, the rect and the guides; it is not shown and has
// no surfaces until its own page instance begins.
TEST(ObjectVisibility, CopiesStartAsNewObjects) {
    TestObjectView view({});
    std::vector<std::string> log;
    auto* object = TestDrawnObject::Add(view.instance, "object", {1, 2, 7, 9}, log, Red);
    object->record.opacity = 10;
    object->GetGuides() = {1, 2, 3, 4};
    view.Show();
    ASSERT_TRUE(object->HasOwnSurface());

    std::unique_ptr<VRSObject> copied(object->Clone());
    auto& copy = dynamic_cast<TestDrawnObject&>(*copied);
    EXPECT_EQ(copy.GetCode(), object->GetCode());
    EXPECT_EQ(copy.GetRect(), VRSRect(1, 2, 7, 9));
    EXPECT_EQ(copy.GetGuides().right, 2);
    EXPECT_EQ(copy.GetGuides().bottom, 4);
    EXPECT_FALSE(copy.IsVisible());
    EXPECT_EQ(copy.GetSurface(), nullptr);
    EXPECT_EQ(copy.GetFlags(), 0x0002u);
    EXPECT_EQ(copy.GetTransparency(), 0);
}
