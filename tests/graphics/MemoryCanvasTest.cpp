#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/VRSMemoryCanvas.h"
#include "graphics/VRSPalette.h"
#include "tests/support/TestBitmapDC.h"
#include "tests/support/TestGraphicsHost.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Blue = RGB(0, 0, 255);

// A pixel of 24-bit rows 5 pixels wide, padded to 16 bytes.
COLORREF ColourAt(const void* bits, int x, int y) {
    const uint8_t* pixel = static_cast<const uint8_t*>(bits) + y * 16 + x * 3;
    return RGB(pixel[2], pixel[1], pixel[0]);
}

struct CanvasCase {
    const char* name;
    HDC reference;
    COLORREF inside;
};

// A white frame around blue, on a canvas of the reference's kind: a one-bit
// reference makes the blue black.
TEST(VRSMemoryCanvas, DrawsOffScreenOnABitmapLikeTheReference) {
    TestGraphicsHost host;
    VRSPalette palette;
    palette.MakeDefault();
    host.palette = &palette;
    TestBitmapDC colourReference(TestBitmapDC::Colour, 1, 1);
    TestBitmapDC maskReference(TestBitmapDC::Mask, 1, 1);
    const CanvasCase cases[] = {
        {"the screen", nullptr, Blue},
        {"a colour context", colourReference.Get(), Blue},
        {"a one-bit context", maskReference.Get(), RGB(0, 0, 0)},
    };
    for (const CanvasCase& test : cases) {
        SCOPED_TRACE(test.name);
        VRSMemoryCanvas canvas(test.reference, 5, 3);
        VRSDrawContext& context = canvas.GetCanvas();
        context.SetPen(White);
        context.SetBrush(Blue);
        context.Rectangle({0, 0, 5, 3});
        void* colour = nullptr;
        void* mask = nullptr;
        BITMAPINFOHEADER* header = nullptr;
        context.LockBits(colour, mask, header, {0, 0, 5, 3});
        ASSERT_NE(colour, nullptr);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const bool inside = x > 0 && x < 4 && y == 1;
                EXPECT_EQ(ColourAt(colour, x, y), inside ? test.inside : White) << x << ", " << y;
            }
        context.UnlockBits(false);
    }
    EXPECT_TRUE(host.errors.empty());
}

} // namespace
