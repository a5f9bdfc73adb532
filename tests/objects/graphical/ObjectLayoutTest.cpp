#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/TestDrawnObject.h"
#include "tests/support/TestObjectView.h"

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF White = RGB(255, 255, 255);

} // namespace

// What the layout manager reads from the record: content sizing and, for an
// object without image, the two modes; with an image, its layout.
TEST(ObjectLayout, StretchingAndContentSizeFollowTheRecord) {
    const struct {
        const char* name;
        int32_t horizontal, vertical;
        VRSObjectCode image;
        int32_t layout;
        bool contentSized, stretchesHorizontally, stretchesVertically;
    } cases[] = {
        {"both stretch", 1, 1, {0, 0, 0}, 0, false, true, true},
        {"follows its content", 1, 2, {0, 0, 0}, 0, true, true, false},
        {"content height needs a stretching width", 0, 2, {0, 0, 0}, 0, false, false, false},
        {"fixed", 3, 0, {0, 0, 0}, 0, false, false, false},
        {"image at its origin", 1, 1, {4, 1, 1}, 0, false, false, false},
        {"image tiled", 0, 0, {4, 1, 1}, 2, false, true, true},
    };
    std::vector<std::string> log;
    TestDrawnObject object("object", {0, 0, 10, 10}, log);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        object.record.horizontalMode = c.horizontal;
        object.record.verticalMode = c.vertical;
        object.record.imageCode = c.image;
        object.record.imageParameters.layout = c.layout;
        EXPECT_EQ(object.IsContentSized(), c.contentSized);
        EXPECT_EQ(object.StretchesHorizontally(), c.stretchesHorizontally);
        EXPECT_EQ(object.StretchesVertically(), c.stretchesVertically);
        EXPECT_EQ(object.GetContentHeight(100), -1);
    }
}

// The drawn bounds take in the shadow on the side it falls.
TEST(ObjectLayout, DrawnBoundsGrowByTheShadow) {
    const struct {
        int32_t x, y;
        VRSRect drawn;
    } cases[] = {
        {0, 0, {10, 20, 30, 40}},
        {3, 2, {10, 20, 33, 42}},
        {-3, -2, {7, 18, 30, 40}},
        {4, -1, {10, 19, 34, 40}},
    };
    for (const auto& c : cases) {
        TestObjectView view({});
        std::vector<std::string> log;
        auto* object = TestDrawnObject::Add(view.instance, "object", {10, 20, 30, 40}, log, Red);
        object->record.shadowX = c.x;
        object->record.shadowY = c.y;
        view.Show();
        EXPECT_EQ(object->GetDrawnBounds(), c.drawn) << c.x << ", " << c.y;
    }
}

// Moving an object with a surface of its own moves the finished bitmap
// without drawing it again, and its children, which draw into it, with it;
// a resize draws it anew; the same rect changes nothing but still lays out
// the children.
TEST(ObjectLayout, SetRectMovesBitmapsAndRedrawsOnResize) {
    TestObjectView view({});
    std::vector<std::string> log;
    auto* object = TestDrawnObject::Add(view.instance, "moving", {2, 2, 6, 6}, log, Red);
    object->record.draggable = true;
    auto* child = TestDrawnObject::Add(*object, "child", {2, 2, 6, 6}, log, Green);
    view.Show();
    view.Present();
    ASSERT_TRUE(object->HasOwnSurface());
    EXPECT_EQ(log, (std::vector<std::string>{"moving", "child"}));

    log.clear();
    object->SetRect({8, 2, 12, 6});
    view.Present();
    EXPECT_EQ(log, std::vector<std::string>{}) << "a move draws nothing anew";
    EXPECT_EQ(object->GetSurface()->GetBounds(), VRSRect(8, 2, 12, 6));
    EXPECT_EQ(view.Pixel(9, 3), Green);
    EXPECT_EQ(view.Pixel(3, 3), White);
    EXPECT_EQ(child->GetRect(), VRSRect(8, 2, 12, 6)) << "children are laid out with the rect given";

    log.clear();
    object->SetRect({8, 2, 14, 8});
    view.Present();
    EXPECT_EQ(log, (std::vector<std::string>{"moving", "child"}));
    EXPECT_EQ(view.Pixel(13, 7), Green);

    log.clear();
    child->SetRect({0, 0, 1, 1});
    object->SetRect({8, 2, 14, 8});
    view.Present();
    EXPECT_EQ(child->GetRect(), VRSRect(8, 2, 14, 8));
}

// Without a surface of its own a move redraws the old and the new place.
TEST(ObjectLayout, SetRectWithoutOwnSurfaceRedraws) {
    TestObjectView view({});
    std::vector<std::string> log;
    auto* object = TestDrawnObject::Add(view.instance, "still", {2, 2, 6, 6}, log, Red);
    view.Show();
    view.Present();
    ASSERT_FALSE(object->HasOwnSurface());
    log.clear();
    object->SetRect({10, 2, 14, 6});
    view.Present();
    EXPECT_EQ(log, std::vector<std::string>{"still"});
    EXPECT_EQ(view.Pixel(11, 3), Red);
    EXPECT_EQ(view.Pixel(3, 3), White);
}
