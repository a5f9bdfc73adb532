#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "graphics/VRSDrawContext.h"
#include "presentation/views/VRSScreenBuffer.h"
#include "tests/support/ColourMixing.h"
#include "tests/support/TestBitmapDC.h"
#include "tests/support/TestDrawnObject.h"
#include "tests/support/TestObjectView.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

// Unit tests run without the player's start-up, which would set MMX.
COLORREF Blend(COLORREF source, COLORREF target, int weight) {
    return Blended(source, target, weight, BlendForm::Plain);
}

struct PixelCase {
    const char* name;
    // Sets up the objects of the page; the log collects their drawing.
    std::function<void(TestObjectView&, std::vector<std::string>&)> objects;
    std::vector<Probe> probes;
};

// A red object over (2, 2, 6, 6) with a shadow moved by (2, 1).
TestDrawnObject* Shadowed(TestObjectView& view, std::vector<std::string>& log, uint16_t shadowOpacity,
                          COLORREF shadowColour) {
    TestDrawnObject* object = TestDrawnObject::Add(view.instance, "shadowed", {2, 2, 6, 6}, log, Red);
    object->record.shadowX = 2;
    object->record.shadowY = 1;
    object->record.shadowColour = shadowColour;
    object->record.shadowOpacity = shadowOpacity;
    return object;
}

const PixelCase pixelCases[] = {
    // Without a surface of its own, the shadow is two strips beside and
    // below the rect, moved by the offset.
    {"SolidShadowAsStrips",
     [](TestObjectView& view, std::vector<std::string>& log) { Shadowed(view, log, 256, Blue); },
     {{3, 3, Red}, {6, 3, Blue}, {7, 6, Blue}, {4, 6, Blue}, {3, 6, White}, {7, 2, White}, {8, 3, White},
      {5, 7, White}}},
    {"TintedShadowAsStrips",
     [](TestObjectView& view, std::vector<std::string>& log) { Shadowed(view, log, 128, Black); },
     {{5, 5, Red}, {6, 4, Tinted(White, Black, 128)}, {4, 6, Tinted(White, Black, 128)}, {3, 6, White}}},
    {"ShadowUpAndLeft",
     [](TestObjectView& view, std::vector<std::string>& log) {
         TestDrawnObject* object = Shadowed(view, log, 256, Blue);
         object->record.shadowX = -1;
         object->record.shadowY = -2;
     },
     {{2, 2, Red}, {1, 0, Blue}, {1, 3, Blue}, {4, 1, Blue}, {5, 1, White}, {1, 4, White}, {6, 2, White}}},
    // Through a surface with a mask the shadow takes the shape of what the
    // object drew: here a child that covers part of it.
    {"MaskedShadowFollowsTheShape",
     [](TestObjectView& view, std::vector<std::string>& log) {
         TestDrawnObject* frame = TestDrawnObject::Add(view.instance, "frame", {2, 2, 12, 8}, log);
         frame->record.shadowX = 3;
         frame->record.shadowY = 2;
         TestDrawnObject::Add(*frame, "inner", {4, 3, 7, 6}, log, Red);
     },
     {{5, 4, Red}, {3, 3, White}, {8, 6, Black}, {9, 7, Black}, {10, 7, White}, {11, 7, White}, {13, 9, White}}},
    // Translucent objects blend with the weight (255 - t) x 255 / 256.
    {"TranslucentOverWhite",
     [](TestObjectView& view, std::vector<std::string>& log) {
         TestDrawnObject::Add(view.instance, "glass", {2, 2, 8, 8}, log, Red)->record.opacity = 128;
     },
     {{2, 2, Blend(Red, White, ObjectWeight(128))}, {7, 7, Blend(Red, White, 126)}, {8, 8, White}}},
    {"TranslucentOverAnObject",
     [](TestObjectView& view, std::vector<std::string>& log) {
         TestDrawnObject::Add(view.instance, "back", {0, 0, 20, 10}, log, Blue);
         TestDrawnObject::Add(view.instance, "glass", {2, 2, 8, 8}, log, Red)->record.opacity = 64;
     },
     {{4, 4, Blend(Red, Blue, ObjectWeight(64))}, {9, 4, Blue}}},
    // A translucent child blends over what its parent shows, and is cut to
    // the parent's rect.
    {"TranslucentChildOverItsParent",
     [](TestObjectView& view, std::vector<std::string>& log) {
         TestDrawnObject* parent = TestDrawnObject::Add(view.instance, "parent", {0, 0, 10, 10}, log, Green);
         TestDrawnObject::Add(*parent, "glass", {5, 2, 15, 8}, log, Red)->record.opacity = 192;
     },
     {{6, 3, Blend(Red, Green, ObjectWeight(192))}, {12, 3, White}, {2, 2, Green}}},
    // A parent with a surface of its own takes in what lies behind it before
    // its translucent child blends into that surface.
    {"TranslucentChildOfAParentWithASurface",
     [](TestObjectView& view, std::vector<std::string>& log) {
         TestDrawnObject::Add(view.instance, "back", {0, 0, 20, 10}, log, Blue);
         TestDrawnObject* parent = TestDrawnObject::Add(view.instance, "parent", {2, 2, 12, 8}, log);
         parent->record.draggable = true;
         TestDrawnObject::Add(*parent, "glass", {4, 3, 8, 6}, log, Red)->record.opacity = 128;
     },
     {{5, 4, Blend(Red, Blue, ObjectWeight(128))}, {3, 3, Blue}, {10, 7, Blue}}},
    // Unmasked and translucent: the shadow is the moved rect, and the object
    // blends over it.
    {"TranslucentWithShadow",
     [](TestObjectView& view, std::vector<std::string>& log) {
         Shadowed(view, log, 256, Black)->record.opacity = 128;
     },
     {{3, 2, Blend(Red, White, 126)}, {5, 4, Blend(Red, Black, 126)}, {7, 5, Black}, {3, 6, White}}},
    // A tinted shadow is tinted once, under the object too, which blends over it.
    {"TranslucentWithTintedShadow",
     [](TestObjectView& view, std::vector<std::string>& log) {
         Shadowed(view, log, 128, Black)->record.opacity = 128;
     },
     {{3, 2, Blend(Red, White, 126)},
      {5, 4, Blend(Red, Tinted(White, Black, 128), 126)},
      {7, 5, Tinted(White, Black, 128)},
      {3, 6, White}}},
    {"OpacityZeroDrawsNothingOfItself",
     [](TestObjectView& view, std::vector<std::string>& log) {
         TestDrawnObject::Add(view.instance, "clear", {2, 2, 8, 8}, log, Red)->record.opacity = 0;
     },
     {{4, 4, White}}},
};

class ObjectPixels : public testing::TestWithParam<PixelCase> {};

} // namespace

// Shadows and translucency drawn into the real screen buffer of a view:
// with bitmaps like the screen's, with DIB sections, and on the printer's
// view, which shows every object.
void DrawAndProbe(const PixelCase& c, const TestObjectView::Options& options) {
    TestObjectView view(options);
    std::vector<std::string> log;
    c.objects(view, log);
    view.Show();
    view.Present();
    ExpectProbes(view, c.probes);
}

TEST_P(ObjectPixels, OnScreen) {
    DrawAndProbe(GetParam(), {});
}

TEST_P(ObjectPixels, OnScreenThroughDIBSections) {
    DrawAndProbe(GetParam(), {.forceDIB = true, .colourDepth = 24});
}

TEST_P(ObjectPixels, OnThePrinterView) {
    DrawAndProbe(GetParam(), {.interactive = false});
}

INSTANTIATE_TEST_SUITE_P(Table, ObjectPixels, testing::ValuesIn(pixelCases),
                         [](const testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.name); });

// Children are drawn first to last, so the last one is in front; those below
// a child that covers the repainted rect opaquely are not drawn at all.
TEST(ObjectDrawing, ChildrenFirstToLastAndNothingBelowACover) {
    TestObjectView view({.forceDIB = true, .colourDepth = 24});
    std::vector<std::string> log;
    TestDrawnObject* back = TestDrawnObject::Add(view.instance, "back", {0, 0, 20, 10}, log, Black);
    TestDrawnObject::Add(*back, "a", {0, 0, 10, 10}, log, Red);
    TestDrawnObject::Add(*back, "b", {5, 0, 15, 10}, log, Green);
    TestDrawnObject::Add(*back, "c", {10, 0, 20, 10}, log, Blue);
    view.Show();
    view.Present();
    EXPECT_EQ(log, (std::vector<std::string>{"back", "a", "b", "c"}));
    EXPECT_EQ(view.Pixel(2, 5), Red);
    EXPECT_EQ(view.Pixel(7, 5), Green);
    EXPECT_EQ(view.Pixel(12, 5), Blue);

    const struct {
        VRSRect rect;
        std::vector<std::string> drawn;
    } repaints[] = {
        {{11, 2, 14, 4}, {"back", "c"}},
        {{6, 2, 9, 4}, {"back", "b"}},
        {{9, 2, 11, 4}, {"back", "b", "c"}},
        {{1, 1, 3, 3}, {"back", "a"}},
    };
    for (const auto& repaint : repaints) {
        log.clear();
        view.Buffer().Invalidate(repaint.rect);
        view.Present();
        EXPECT_EQ(log, repaint.drawn) << repaint.rect.left << "," << repaint.rect.top;
    }
    EXPECT_EQ(view.Pixel(10, 3), Blue);
}

namespace {

// An object whose image paints the whole of its rect, whatever part of it
// is to be drawn, as a picture that knows no clip of its own would.
class WholeRectImageObject : public VRSGraphicalObject {
public:
    explicit WholeRectImageObject(const VRSRect& rect) : VRSGraphicalObject(MakeClassCode(1, 42), 1) {
        SetRect(rect);
    }
    VRSObject* Clone() const override { return new WholeRectImageObject(GetRect()); }
    VRSGraphicalObjectProperties* GetProperties() override { return &record; }
    void DrawImage(const VRSRect&, VRSDrawContext& canvas) override {
        canvas.SetBrush(Red);
        canvas.SetPen(Red);
        canvas.Rectangle(GetRect());
    }

    VRSGraphicalObjectProperties record;
};

} // namespace

// What the content draws is cut to the rect asked for; the canvas's origin
// and clip are as they were afterwards.
TEST(ObjectDrawing, TheContentIsCutToTheRectAndTheCanvasLeftAsItWas) {
    WholeRectImageObject object({2, 1, 8, 5});
    TestBitmapDC bitmap(TestBitmapDC::Colour, 10, 6);
    VRSDrawContext canvas(bitmap.Get());
    canvas.SetOrigin(1, 0);
    const VRSRect clip(0, 0, 9, 6);
    canvas.SetClipRect(clip);
    object.DrawContent({3, 2, 5, 4}, canvas);
    EXPECT_EQ(bitmap.Picture({{Red, 'R'}}), "..........\n"
                                            "..........\n"
                                            "..RR......\n"
                                            "..RR......\n"
                                            "..........\n"
                                            "..........\n");
    EXPECT_EQ(canvas.GetOrigin().x, 1);
    EXPECT_EQ(canvas.GetOrigin().y, 0);
    EXPECT_EQ(canvas.GetClipRect(), clip);
}

// Translucent or hidden children do not cover what lies below them.
TEST(ObjectDrawing, OnlyVisibleOpaqueChildrenCover) {
    TestObjectView view({.forceDIB = true, .colourDepth = 24});
    std::vector<std::string> log;
    TestDrawnObject* back = TestDrawnObject::Add(view.instance, "back", {0, 0, 20, 10}, log, Black);
    TestDrawnObject::Add(*back, "below", {0, 0, 20, 10}, log, Red);
    TestDrawnObject::Add(*back, "glass", {0, 0, 20, 10}, log, Green)->record.opacity = 100;
    TestDrawnObject::Add(*back, "hidden", {0, 0, 20, 10}, log, Blue)->record.visibleAtStart = false;
    view.Show();
    view.Present();
    EXPECT_EQ(log, (std::vector<std::string>{"back", "below", "glass"}));
    EXPECT_EQ(view.Pixel(4, 4), Blend(Green, Red, ObjectWeight(100)));
}
