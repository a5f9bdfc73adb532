#include <gtest/gtest.h>

#include <windows.h>

#include "graphics/VRSDrawContext.h"
#include "presentation/effects/VRSZoomFX.h"
#include "presentation/views/VRSScreenBuffer.h"
#include "tests/support/EffectProbe.h"
#include "tests/support/ModalReveal.h"

namespace {

using Fields = VRSZoomFX::ZoomFXProperties::Fields;

constexpr VRSRect Rect{0, 0, 40, 20};

struct AnchorCase {
    uint8_t flags;
    VRSRect halfway;
};

constexpr COLORREF Background = RGB(1, 2, 3);

// A colour of its own for every pixel of the new picture.
COLORREF NewPixel(int32_t x, int32_t y) { return RGB(x * 6, y * 12, 77); }

struct HalfwayCase {
    uint8_t flags;
    VRSRect shown; // where the new picture shows; the background elsewhere
    POINT (*from)(int32_t x, int32_t y); // the new picture's pixel shown at (x, y)
};

} // namespace

// Five steps a pixel of the longer side; the rectangle grows from its
// anchor and fills the rect at the end.
TEST(ZoomFX, TheRectangleGrowsFromItsAnchor) {
    for (const AnchorCase& c : {AnchorCase{0x00, {0, 0, 20, 10}}, AnchorCase{0x05, {10, 5, 30, 15}},
                                AnchorCase{0x0A, {20, 10, 40, 20}}, AnchorCase{0x09, {20, 5, 40, 15}},
                                AnchorCase{0x06, {10, 10, 30, 20}}}) {
        EffectProbe<VRSZoomFX> probe(Rect, Fields{500, c.flags});
        probe.fx.Start(false);
        EXPECT_EQ(probe.fx.GetStepCount(), 200);
        EXPECT_EQ(probe.fx.GetStepIncrement(), 5);
        EXPECT_EQ(probe.fx.ZoomRect(100), c.halfway) << int(c.flags);
        EXPECT_EQ(probe.fx.ZoomRect(200), Rect) << int(c.flags);
    }
    EffectProbe<VRSZoomFX> topLeft(Rect, Fields{500, 0});
    topLeft.fx.Start(false);
    EXPECT_EQ(topLeft.fx.ZoomRect(0), VRSRect(0, 0, 0, 0));
    EXPECT_EQ(topLeft.fx.ZoomRect(10), VRSRect(0, 0, 2, 1));
}

// Without stretch, the whole new picture shows shrunk into the rectangle:
// the rectangle maps back onto the whole rect.
TEST(ZoomFX, WithoutStretchTheWholePictureShrinksIntoTheRectangle) {
    EffectProbe<VRSZoomFX> probe(Rect, Fields{500, 0x05});
    probe.fx.Start(false);
    probe.fx.DrawStep(100);
    EXPECT_EQ(probe.fx.GetCurrentStep(), 100);
    EXPECT_EQ(probe.fx.MapToNewPicture({10, 5, 30, 15}), Rect);
    EXPECT_EQ(probe.fx.MapToNewPicture({10, 5, 20, 10}), VRSRect(0, 0, 20, 10));
}

// With stretch, anchored top-left, the picture starts enlarged around that
// corner: its top-left pixel over the whole rect at first, its top-left
// quarter halfway, and itself at the end.
TEST(ZoomFX, WithStretchThePictureStartsEnlargedAroundTheAnchor) {
    EffectProbe<VRSZoomFX> probe(Rect, Fields{500, 0x10});
    probe.fx.Start(false);
    probe.fx.DrawStep(0);
    EXPECT_EQ(probe.fx.MapToNewPicture(Rect), VRSRect(0, 0, 1, 1));
    probe.fx.DrawStep(100);
    EXPECT_EQ(probe.fx.MapToNewPicture(Rect), VRSRect(0, 0, 20, 10));
    probe.fx.DrawStep(200);
    EXPECT_EQ(probe.fx.MapToNewPicture(Rect), Rect);
}

// Halfway, the window shows the new picture's pixels where the zoom puts
// them: with stretch, the quarter at the anchor doubled over the whole rect;
// without, the whole picture halved into the rectangle, which of two pixels
// across takes the later and of two down the earlier, as the platform's
// stretch does.
TEST(ZoomFX, HalfwayTheWindowShowsTheZoomedPixels) {
    const HalfwayCase cases[] = {
        {0x10, Rect, [](int32_t x, int32_t y) { return POINT{x / 2, y / 2}; }},
        {0x1A, Rect, [](int32_t x, int32_t y) { return POINT{20 + x / 2, 10 + y / 2}; }},
        {0x05, {10, 5, 30, 15}, [](int32_t x, int32_t y) { return POINT{2 * (x - 10) + 1, 2 * (y - 5)}; }},
    };
    for (const HalfwayCase& c : cases) {
        EffectProbe<VRSZoomFX> probe(Rect, Fields{500, c.flags});
        VRSScreenBuffer& picture = probe.view.Buffer();
        HDC dc = picture.GetCanvas()->GetColourDC();
        for (int32_t y = 0; y < Rect.GetHeight(); ++y)
            for (int32_t x = 0; x < Rect.GetWidth(); ++x)
                SetPixelV(dc, x, y, NewPixel(x, y));
        picture.ReleaseCanvas();
        VRSDrawContext& window = *probe.view.GetCanvas();
        window.SetPen(Background);
        window.SetBrush(Background);
        window.Rectangle(Rect);
        probe.fx.Start(false);
        probe.fx.DrawStep(100);
        probe.fx.Draw(Rect, Rect);
        for (int32_t y = 0; y < Rect.GetHeight(); ++y)
            for (int32_t x = 0; x < Rect.GetWidth(); ++x) {
                const POINT from = c.from(x, y);
                EXPECT_EQ(probe.view.Pixel(x, y), c.shown.Contains(x, y) ? NewPixel(from.x, from.y) : Background)
                    << int(c.flags) << " at " << x << "," << y;
            }
    }
}

// Reversed, the rectangle starts whole and shrinks.
TEST(ZoomFX, ReversedItShrinks) {
    EffectProbe<VRSZoomFX> probe(Rect, Fields{500, 0x05});
    probe.fx.Start(true);
    EXPECT_EQ(probe.fx.GetCurrentStep(), 200);
    probe.fx.DrawStep(150);
    EXPECT_EQ(probe.fx.GetCurrentStep(), 50);
}

// An empty rect has no steps, and ends at once.
TEST(ZoomFX, AnEmptyRectHasNoSteps) {
    EffectProbe<VRSZoomFX> probe({4, 4, 4, 9}, Fields{500, 0x05});
    probe.fx.Start(false);
    EXPECT_EQ(probe.fx.GetStepCount(), 25);
    EffectProbe<VRSZoomFX> none({4, 4, 4, 4}, Fields{500, 0x15});
    none.fx.Start(false);
    EXPECT_EQ(none.fx.GetStepCount(), 0);
    none.fx.DrawStep(0);
    none.fx.Draw({4, 4, 4, 4}, {4, 4, 4, 4});
}

// Modally, without a duration, the rectangle has grown to the whole rect:
// the new picture shows over all of it, stretched or not.
TEST(ZoomFX, ModallyTheLastStepShowsTheWholePicture) {
    const std::string whole = "########\n########\n########\n########\n";
    for (uint8_t flags : {uint8_t(0x05), uint8_t(0x10), uint8_t(0x1A)})
        EXPECT_EQ(ModalReveal<VRSZoomFX>({0, 0, 8, 4}, Fields{0, flags}), whole) << int(flags);
}
