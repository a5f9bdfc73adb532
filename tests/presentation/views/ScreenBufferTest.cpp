/*
 * Checks what a screen buffer paints and how much of it reaches the window. TestView supplies the
 * page instance and a small bitmap as canvas; its objects log their paints and fill with a colour,
 * so a test can compare the order of painting as well as the picture. Dirty parts are repainted in
 * the buffer first and then copied to the canvas. The later tests attach a transition, which takes
 * over the drawing until it is done, and watch when the buffer deletes it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/publication/VRSPageInstance.h"
#include "graphics/VRSDrawContext.h"
#include "presentation/effects/VRSFX.h"
#include "presentation/views/VRSRunView.h"
#include "presentation/views/VRSScreenBuffer.h"
#include "tests/support/TestBitmapDC.h"
#include "tests/support/TestGraphicalObject.h"

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
// Picture turns pixels into letters by this table. White is not in it and shows as '#'; pixels
// that nothing was drawn to show as '.'.
const std::map<COLORREF, char> Legend = {{Red, 'R'}, {Green, 'G'}, {Blue, 'B'}};
const VRSRect Page(0, 0, 6, 3);

// A window-less view showing a page instance of its own, whose canvas is a
// bitmap the tests read back.
class TestView : public VRSRunView {
public:
    TestView() : VRSRunView(1) {}
    VRSPageInstance* GetPageInstance() override { return withInstance ? &instance : nullptr; }
    VRSDrawContext* GetCanvas() override { return &canvas; }

    // An object that fills its drawn bounds, as far as they meet the rect
    // it is asked to paint, with its colour.
    TestGraphicalObject* Add(const std::string& name, const VRSRect& bounds, bool transparent, COLORREF colour) {
        TestGraphicalObject* object = TestGraphicalObject::Add(instance, name, bounds, log);
        object->transparent = transparent;
        object->paintsColour = true;
        object->colour = colour;
        return object;
    }

    bool withInstance = true;
    // Declared before the instance, so it is destroyed after it: the objects added to the instance
    // were given this log to write to.
    std::vector<std::string> log;
    VRSPageInstance instance{nullptr};
    // Must come before the canvas, which is built from it.
    TestBitmapDC window{TestBitmapDC::Colour, Page.GetWidth(), Page.GetHeight()};
    VRSDrawContext canvas{window.Get()};
};

struct RedrawCase {
    const char* name;
    std::vector<TestGraphicalObject::Layer> layers; // back to front
    VRSRect rect;
    std::vector<std::string> painted;
    const char* picture;
};

// Painting starts at the front-most opaque top-level object that contains the rect whole. For {1,
// 0, 3, 2} that is "middle", so "back" is skipped, with green at column 1 and blue at column 2.
// For {1, 1, 4, 3} column 3 sticks out of "top", so painting starts at "back". From there on
// objects are asked to paint even if they miss the rect, as "front" does for {0, 0, 3, 3}. The
// buffer does not ask a nested object, and a layer that leaves transparent out counts as
// transparent.
const RedrawCase redrawCases[] = {
    {"NoObjectsFillWhite", {}, {1, 1, 4, 3}, {}, "......\n.###..\n.###..\n"},
    {"OpaqueBackgroundCoversTheRect",
     {{.name = "back", .rect = {0, 0, 6, 3}, .transparent = false, .colour = Red},
      {.name = "front", .rect = {3, 0, 6, 3}, .colour = Green}},
     {0, 0, 3, 3},
     {"back", "front"},
     "RRR...\nRRR...\nRRR...\n"},
    {"ObjectsBehindTheCoverAreNotPainted",
     {{.name = "back", .rect = {0, 0, 6, 3}, .transparent = false, .colour = Red},
      {.name = "middle", .rect = {0, 0, 4, 3}, .transparent = false, .colour = Green},
      {.name = "front", .rect = {2, 0, 6, 3}, .colour = Blue}},
     {1, 0, 3, 2},
     {"middle", "front"},
     ".GB...\n.GB...\n......\n"},
    {"OneCornerOutsideStartsFromTheBack",
     {{.name = "back", .rect = {0, 0, 6, 3}, .colour = Red},
      {.name = "top", .rect = {0, 0, 3, 3}, .transparent = false, .colour = Green}},
     {1, 1, 4, 3},
     {"back", "top"},
     "......\n.GGR..\n.GGR..\n"},
    {"TransparentObjectDoesNotCover",
     {{.name = "back", .rect = {0, 0, 6, 3}, .transparent = false, .colour = Red},
      {.name = "front", .rect = {0, 0, 6, 3}, .colour = Green}},
     {0, 0, 2, 1},
     {"back", "front"},
     "GG....\n......\n......\n"},
    {"NestedOpaqueObjectDoesNotCover",
     {{.name = "parent", .rect = {0, 0, 6, 3}, .colour = Red},
      {.name = "child", .rect = {0, 0, 6, 3}, .insidePrevious = true, .transparent = false, .colour = Green}},
     {0, 0, 2, 1},
     {"parent"},
     "RR....\n......\n......\n"},
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside RedrawCase;
// without it a failure would print the parameter's raw bytes.
void PrintTo(const RedrawCase& c, std::ostream* out) { *out << c.name; }

class ScreenBufferRedraw : public testing::TestWithParam<RedrawCase> {};

TEST_P(ScreenBufferRedraw, PaintsFromTheFrontMostCoverForward) {
    const RedrawCase& c = GetParam();
    TestView view;
    for (TestGraphicalObject* object : TestGraphicalObject::AddLayers(view.instance, c.layers, view.log))
        object->paintsColour = true;
    VRSScreenBuffer buffer(view, Page, false);

    buffer.RedrawRect(c.rect);
    // Copies the whole page, to show that pixels outside the redrawn rect were left alone.
    buffer.BlitRect(Page, Page, view.canvas);

    std::vector<std::string> painted;
    for (const std::string& name : c.painted)
        painted.push_back(name + " paint");
    EXPECT_EQ(view.log, painted);
    EXPECT_EQ(view.window.Picture(Legend), c.picture);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenBufferRedraw, testing::ValuesIn(redrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenBuffer, RedrawWithoutPageInstanceLeavesTheBufferAlone) {
    TestView view;
    view.Add("back", Page, false, Red);
    // GetPageInstance now gives null. The redraw then skips even the white fill that a page
    // without objects gets: the picture has '.' and no '#'.
    view.withInstance = false;
    VRSScreenBuffer buffer(view, Page, false);

    buffer.RedrawRect(Page);
    buffer.BlitRect(Page, Page, view.canvas);

    EXPECT_TRUE(view.log.empty());
    EXPECT_EQ(view.window.Picture(Legend), "......\n......\n......\n");
}

// What an object changes outside the dirty rects stays out of the window,
// although every object is asked to paint.
TEST(ScreenBuffer, PresentRepaintsOnlyTheDirtyRects) {
    TestView view;
    TestGraphicalObject* back = view.Add("back", Page, false, Red);
    TestGraphicalObject* front = view.Add("front", {4, 0, 6, 3}, false, Green);
    VRSScreenBuffer buffer(view, Page, false);
    // A new buffer counts as dirty throughout, so this first present paints the page without an
    // Invalidate.
    buffer.PresentRect(view.canvas, Page);
    ASSERT_EQ(view.window.Picture(Legend), "RRRRGG\nRRRRGG\nRRRRGG\n");
    view.log.clear();

    back->colour = Blue;
    front->colour = Red;
    buffer.Invalidate({1, 1, 3, 2});
    buffer.PresentRect(view.canvas, Page);

    EXPECT_EQ(view.log, (std::vector<std::string>{"back paint", "front paint"}));
    EXPECT_EQ(view.window.Picture(Legend), "RRRRGG\nRBBRGG\nRRRRGG\n");
}

TEST(ScreenBuffer, PresentCopiesOnlyItsRect) {
    TestView view;
    view.Add("back", Page, false, Red);
    VRSScreenBuffer buffer(view, Page, false);

    buffer.PresentRect(view.canvas, {1, 1, 3, 2});

    EXPECT_EQ(view.window.Picture(Legend), "......\n.RR...\n......\n");
}

TEST(ScreenBuffer, BlitToWithoutTargetDrawsIntoTheViewCanvas) {
    TestView view;
    view.Add("back", Page, false, Red);
    VRSScreenBuffer buffer(view, Page, false);

    // The two top left pixels land at columns 4 and 5 of the bottom row. They are red though
    // nothing was presented before, so BlitTo repaints dirty parts itself.
    buffer.BlitTo({0, 0, 2, 1}, {4, 2, 6, 3}, nullptr, nullptr);

    EXPECT_EQ(view.window.Picture(Legend), "......\n......\n....RR\n");
}

// A transition that records the rects it is asked to draw and when it is
// deleted; a test ends it.
class LoggedFX : public VRSFX {
public:
    explicit LoggedFX(std::vector<std::string>& log) : log(log) {}
    ~LoggedFX() override { log.push_back("deleted"); }
    // Does nothing, so the transition runs until a test calls End.
    void OnUpdate(uint32_t&) override {}
    void Draw(const VRSRect& source, const VRSRect& destination) override {
        log.push_back("draw " + std::to_string(source.left) + "," + std::to_string(source.top) + " " +
                      std::to_string(destination.right) + "," + std::to_string(destination.bottom));
    }
    void End() { SetDone(); }

private:
    std::vector<std::string>& log;
};

// The buffer with a started transition attached; the view's log holds what
// the transition did.
struct BufferWithFX {
    BufferWithFX() {
        view.Add("back", Page, false, Red);
        auto made = std::make_unique<LoggedFX>(view.log);
        // Taken before the move empties made. The buffer owns the transition from then on, so fx
        // dangles once the buffer deletes it.
        fx = made.get();
        buffer.SetFX(std::move(made));
        fx->Start(false);
        view.log.clear();
    }

    // Has to stay above the buffer: the buffer is destroyed first, and a transition deleted with
    // it still writes to the view's log.
    TestView view;
    VRSScreenBuffer buffer{view, Page, false};
    LoggedFX* fx;
};

// While the transition runs, it draws what is presented; nothing is copied
// from the buffer to the window.
TEST(ScreenBuffer, ARunningTransitionDrawsThePresentedRect) {
    BufferWithFX with;
    EXPECT_FALSE(with.buffer.IsFXDone());
    with.buffer.PresentRect(with.view.canvas, {1, 1, 3, 2});
    // No "back paint" comes with it: the present leaves the dirty buffer unpainted while the
    // transition draws.
    EXPECT_EQ(with.view.log, std::vector<std::string>{"draw 1,1 3,2"});
    EXPECT_EQ(with.view.window.Picture(Legend), "......\n......\n......\n");
}

// A finished transition goes at the next flush or present, and then the
// buffer is copied again; the copy of BlitTo repaints the buffer but keeps
// the finished transition.
TEST(ScreenBuffer, AFinishedTransitionIsDeletedAtTheNextFlushOrPresent) {
    for (const bool byFlush : {true, false}) {
        BufferWithFX with;
        with.fx->End();
        EXPECT_TRUE(with.buffer.IsFXDone());
        with.buffer.BlitTo(Page, Page, nullptr, nullptr);
        EXPECT_EQ(with.view.log, std::vector<std::string>{"back paint"}) << (byFlush ? "flush" : "present");
        with.view.log.clear();
        if (byFlush)
            with.buffer.Flush();
        with.buffer.PresentRect(with.view.canvas, Page);
        // No second "back paint": BlitTo has already repainted the dirty buffer, so the present
        // just copies it.
        EXPECT_EQ(with.view.log, std::vector<std::string>{"deleted"}) << (byFlush ? "flush" : "present");
        EXPECT_EQ(with.view.window.Picture(Legend), "RRRRRR\nRRRRRR\nRRRRRR\n");
        EXPECT_TRUE(with.buffer.IsFXDone());
    }
}

// Attaching another transition, or none, deletes the one running at once.
TEST(ScreenBuffer, AttachingATransitionDeletesTheOneRunning) {
    BufferWithFX with;
    // From here on with.fx points to a deleted object. The new transition is never started, yet
    // the next SetFX deletes it just the same.
    with.buffer.SetFX(std::make_unique<LoggedFX>(with.view.log));
    EXPECT_EQ(with.view.log, std::vector<std::string>{"deleted"});
    with.buffer.SetFX(nullptr);
    EXPECT_EQ(with.view.log, (std::vector<std::string>{"deleted", "deleted"}));
    EXPECT_TRUE(with.buffer.IsFXDone());
}

} // namespace
