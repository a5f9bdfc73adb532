#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <windows.h>

#include "graphics/VRSBitmapObjectSurface.h"
#include "presentation/effects/VRSKeptStretch.h"
#include "tests/support/TestBitmapDC.h"
#include "tests/support/TestObjectView.h"

namespace {

constexpr VRSRect Page{0, 0, 48, 36};
constexpr VRSRect ImageBounds{6, 4, 46, 34};
constexpr VRSRect Area{3, 2, 45, 35};
constexpr COLORREF Background = RGB(1, 2, 3);

// An image in the view whose pixels each have a colour of their own.
class Image : public VRSBitmapObjectSurface {
public:
    Image(TestObjectView& view, bool withMask, bool dib)
        : VRSBitmapObjectSurface(ImageBounds, withMask, dib, &view, &view) {
        HDC dc = GetCanvas()->GetColourDC();
        for (int32_t y = 0; y < ImageBounds.GetHeight(); ++y)
            for (int32_t x = 0; x < ImageBounds.GetWidth(); ++x)
                SetPixelV(dc, x, y, RGB(x * 6, y * 7, 99));
        ReleaseCanvas();
    }
    void RedrawRect(const VRSRect&) override {}
};

std::vector<COLORREF> Shown(TestObjectView& view) {
    std::vector<COLORREF> pixels;
    for (int32_t y = 0; y < Page.GetHeight(); ++y)
        for (int32_t x = 0; x < Page.GetWidth(); ++x)
            pixels.push_back(view.Pixel(x, y));
    return pixels;
}

void Clear(TestObjectView& view) {
    VRSDrawContext& window = *view.GetCanvas();
    window.SetPen(Background);
    window.SetBrush(Background);
    window.Rectangle(Page);
}

struct Case {
    VRSRect source, destination;
    bool drawn;
};

} // namespace

// The view shows exactly what the platform's stretch of the image shows,
// from screen-compatible and from DIB images; where the stretch would not
// be the same or not pay, nothing is drawn.
TEST(VRSKeptStretch, DrawsWhatThePlatformsStretchDraws) {
    const Case cases[] = {
        {ImageBounds, {10, 8, 33, 25}, true},           // the whole image shrunk
        {{10, 7, 19, 12}, Area, true},                  // a part grown over the whole area
        {{39, 28, 46, 34}, {20, 10, 45, 30}, true},     // the image's far corner, to the area's edge
        {{6, 4, 26, 14}, {3, 2, 23, 30}, true},         // grown down only
        {{10, 7, 30, 27}, {12, 9, 32, 29}, false},      // nothing stretches
        {{10, 7, 19, 12}, {2, 2, 30, 20}, false},       // out of the area
        {{2, 7, 19, 12}, {10, 9, 30, 20}, false},       // out of the image
    };
    for (const bool dib : {false, true}) {
        TestObjectView view({.page = Page});
        Image image(view, false, dib);
        VRSKeptStretch stretch;
        for (const Case& c : cases) {
            Clear(view);
            image.DrawTo(c.source, c.destination, nullptr, nullptr, 0);
            const std::vector<COLORREF> platform = Shown(view);
            Clear(view);
            const std::vector<COLORREF> cleared = Shown(view);
            EXPECT_EQ(stretch.Draw(image, c.source, c.destination, Area), c.drawn) << c.destination.left << dib;
            EXPECT_EQ(Shown(view), c.drawn ? platform : cleared) << c.destination.left << dib;
        }
    }
}

// Through a mask, of the image or of the view's canvas, the stretch declines
// and draws nothing.
TEST(VRSKeptStretch, DeclinesThroughAMask) {
    TestBitmapDC canvasMask(TestBitmapDC::Mask, Page.GetWidth(), Page.GetHeight());
    const struct {
        bool imageMask;
        HDC canvasMask;
    } cases[] = {{true, nullptr}, {false, canvasMask.Get()}};
    for (const auto& c : cases) {
        TestObjectView view({.page = Page});
        Image image(view, c.imageMask, false);
        Clear(view);
        const std::vector<COLORREF> cleared = Shown(view);
        view.GetCanvas()->SetMaskDC(c.canvasMask);
        EXPECT_FALSE(VRSKeptStretch().Draw(image, ImageBounds, {10, 8, 33, 25}, Area)) << c.imageMask;
        view.GetCanvas()->SetMaskDC(nullptr);
        EXPECT_EQ(Shown(view), cleared) << c.imageMask;
    }
}
