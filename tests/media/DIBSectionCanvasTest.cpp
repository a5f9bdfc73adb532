/*
 * Makes DIB section canvases of several depths and checks their headers, colour tables, pixels and
 * error reports. Each test first sets up a TestGraphicsHost, which can supply the application's
 * palette and collects the errors, and makes its canvases while the host stands. One test draws
 * through the canvas's context and reads the result straight from the bitmap's memory.
 */
#include <gtest/gtest.h>

#include "graphics/VRSDrawContext.h"
#include "graphics/VRSPalette.h"
#include "media/VRSDIBSectionCanvas.h"
#include "tests/support/TestGraphicsHost.h"

namespace {

// RGBQUAD keeps blue first, so the arguments are turned round.
RGBQUAD Colour(BYTE red, BYTE green, BYTE blue) {
    return RGBQUAD{blue, green, red, 0};
}

// The colours lie straight behind the header, so this is meant for depths of 8 bits and below,
// where a table exists.
const RGBQUAD* ColourTable(const VRSDIBSectionCanvas& canvas) {
    return reinterpret_cast<const RGBQUAD*>(&canvas.GetHeader() + 1);
}

TEST(DIBSectionCanvas, DescribesItsSizeDepthAndRowOrder) {
    TestGraphicsHost host;
    for (bool topDown : {true, false}) {
        SCOPED_TRACE(topDown);
        VRSDIBSectionCanvas canvas(30, 20, 24, topDown, nullptr);
        EXPECT_EQ(canvas.GetHeader().biSize, 40u);
        EXPECT_EQ(canvas.GetHeader().biWidth, 30);
        EXPECT_EQ(canvas.GetHeader().biHeight, topDown ? -20 : 20);
        EXPECT_EQ(canvas.GetHeader().biBitCount, 24);
        EXPECT_NE(canvas.GetBits(), nullptr);
        EXPECT_NE(canvas.GetDC(), nullptr);
        // 30 pixels of 3 bytes are 90, padded to a multiple of 4: 92.
        EXPECT_EQ(canvas.GetStride(), 92);
    }
    EXPECT_TRUE(host.errors.empty());
}

TEST(DIBSectionCanvas, ColourTablesComeFromThePaletteTheApplicationsOrBlackAndWhite) {
    TestGraphicsHost host;
    const RGBQUAD given[] = {Colour(10, 20, 30), Colour(40, 50, 60)};
    const RGBQUAD application[] = {Colour(1, 2, 3)};
    VRSPalette palette(given, 2);
    VRSPalette applicationPalette(application, 1);
    host.palette = &applicationPalette;

    VRSDIBSectionCanvas ownPalette(4, 4, 8, true, &palette);
    EXPECT_EQ(ColourTable(ownPalette)[1].rgbRed, 40);
    VRSDIBSectionCanvas hostPalette(4, 4, 8, true, nullptr);
    EXPECT_EQ(ColourTable(hostPalette)[0].rgbBlue, 3);
    VRSDIBSectionCanvas mono(4, 4, 1, true, nullptr);
    EXPECT_EQ(ColourTable(mono)[0].rgbRed, 0);
    EXPECT_EQ(ColourTable(mono)[1].rgbRed, 255);
    // At 4 bits the system's sixteen colours: red, grey and white among them.
    VRSDIBSectionCanvas sixteen(4, 4, 4, true, nullptr);
    const RGBQUAD* standard = ColourTable(sixteen);
    EXPECT_EQ(RGB(standard[7].rgbRed, standard[7].rgbGreen, standard[7].rgbBlue), RGB(192, 192, 192));
    EXPECT_EQ(RGB(standard[9].rgbRed, standard[9].rgbGreen, standard[9].rgbBlue), RGB(255, 0, 0));
    EXPECT_EQ(RGB(standard[15].rgbRed, standard[15].rgbGreen, standard[15].rgbBlue), RGB(255, 255, 255));
    EXPECT_TRUE(host.errors.empty());
}

TEST(DIBSectionCanvas, DrawsIntoItsOwnPixels) {
    TestGraphicsHost host;
    VRSDIBSectionCanvas canvas(8, 8, 24, true, nullptr);
    VRSDrawContext& context = canvas.GetCanvas();
    EXPECT_EQ(&context, &canvas.GetCanvas());
    context.SetPen(RGB(255, 0, 0));
    context.SetBrush(RGB(255, 0, 0));
    context.Rectangle(VRSRect(0, 0, 8, 8));
    // GDI may hold drawing calls back in a batch; without the flush the memory could still show
    // the old pixels.
    GdiFlush();
    // Pixel (3, 3), inside the outline: 3 rows of 24 bytes and 3 pixels of 3 make byte 81, counted
    // from the top row because the canvas is top down.
    const BYTE* pixel = static_cast<const BYTE*>(canvas.GetBits()) + 3 * canvas.GetStride() + 3 * 3;
    EXPECT_EQ(pixel[2], 255);
    EXPECT_EQ(pixel[0], 0);
}

TEST(DIBSectionCanvas, ASectionWindowsCannotMakeIsReported) {
    TestGraphicsHost host;
    VRSDIBSectionCanvas canvas(100000, 100000, 24, true, nullptr);
    // The pixels would take 300000 * 100000 bytes, far beyond 32 bits. The constructor still
    // returns, leaving no bits and one error.
    EXPECT_EQ(canvas.GetBits(), nullptr);
    EXPECT_EQ(host.errors, (std::vector<int32_t>{VRSErrorCreateBitmap}));
}

} // namespace
