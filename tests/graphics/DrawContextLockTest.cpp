/*
 * Checks that locking a part of a drawing context gives copies of its colour and mask pixels, and
 * that unlocking writes them back or drops them. Several tests fill a small surface with a known
 * pattern, lock a logical rect, read or change the bytes through the returned pointers, then
 * unlock and look at the surface. A lock stays with the context until it is unlocked or the next
 * lock replaces it, so its pointers are not to be used after that. The last test builds a locked
 * bitmap directly to check the palette form.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/VRSDrawContext.h"
#include "graphics/VRSLockedDib.h"
#include "graphics/VRSPalette.h"
#include "tests/support/TestBitmapDC.h"
#include "tests/support/TestGraphicsHost.h"

namespace {

// A colour of its own for every pixel, and a mask opaque where x + y is even.
COLORREF PatternColour(int x, int y) {
    return RGB(40 * x + 5, 60 * y + 7, 100 + x + y);
}

struct PatternSurface {
    PatternSurface() {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                SetPixel(colour.Get(), x, y, PatternColour(x, y));
                SetPixel(mask.Get(), x, y, (x + y) % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255));
            }
        context.SetMaskDC(mask.Get());
    }

    TestBitmapDC colour{TestBitmapDC::Colour, 6, 4};
    TestBitmapDC mask{TestBitmapDC::Mask, 6, 4};
    VRSDrawContext context{colour.Get()};
};

COLORREF ColourAt(const void* bits, int stride, int x, int y) {
    // Pixels are stored blue, green, red, and stride is the row length with its padding. Pixel (1,
    // 1) at a stride of 8 starts at byte 8 + 3 = 11.
    const uint8_t* pixel = static_cast<const uint8_t*>(bits) + y * stride + x * 3;
    return RGB(pixel[2], pixel[1], pixel[0]);
}

bool MaskAt(const void* bits, int stride, int x, int y) {
    // The leftmost pixel is the highest bit, and the shift binds tighter than the &. Pixel 8 is
    // therefore bit 0x80 of the row's second byte.
    return static_cast<const uint8_t*>(bits)[y * stride + x / 8] & 0x80 >> x % 8;
}

TEST(VRSDrawContext, LockBitsCopiesTheLogicalRectTopDownWithPaddedRows) {
    PatternSurface surface;
    surface.context.SetOrigin(2, 1);
    void* colour = nullptr;
    void* mask = nullptr;
    BITMAPINFOHEADER* header = nullptr;
    surface.context.LockBits(colour, mask, header, {3, 2, 6, 4});
    ASSERT_TRUE(colour && mask && header);
    EXPECT_EQ(header->biSize, 40u);
    EXPECT_EQ(header->biWidth, 3);
    EXPECT_EQ(header->biHeight, -2);
    EXPECT_EQ(header->biPlanes, 1);
    EXPECT_EQ(header->biBitCount, 24);
    EXPECT_EQ(header->biCompression, static_cast<DWORD>(BI_RGB));
    // Device rect (1, 1, 4, 3); 9 bytes a colour row padded to 12, 3 bits a mask row to 4 bytes.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(ColourAt(colour, 12, x, y), PatternColour(x + 1, y + 1)) << x << ", " << y;
            // The copy starts at device (1, 1), which adds 2 to x + y and leaves the parity of the
            // mask pattern as it was.
            EXPECT_EQ(MaskAt(mask, 4, x, y), (x + y) % 2 == 0) << x << ", " << y;
        }
    surface.context.UnlockBits(false);
}

TEST(VRSDrawContext, UnlockBitsWritesBackOnlyWhenAsked) {
    for (bool writeBack : {true, false}) {
        SCOPED_TRACE(writeBack ? "write back" : "no write back");
        PatternSurface surface;
        surface.context.SetOrigin(-1, 0);
        void* colour = nullptr;
        void* mask = nullptr;
        BITMAPINFOHEADER* header = nullptr;
        surface.context.LockBits(colour, mask, header, {1, 1, 3, 3});
        ASSERT_TRUE(colour && mask);
        // Two pixels take 6 bytes, padded to 8 a row. With the origin (-1, 0) the rect starts at
        // device (2, 1), so this pixel is (3, 2) of the surface.
        uint8_t* changed = static_cast<uint8_t*>(colour) + 8 + 3; // pixel (1, 1) of the 2 x 2 rect
        changed[0] = 1;
        changed[1] = 2;
        changed[2] = 3;
        // Flips the first two mask pixels of the top row, device (2, 1) and (3, 1), which start
        // transparent and opaque.
        static_cast<uint8_t*>(mask)[0] ^= 0xC0;
        surface.context.UnlockBits(writeBack);
        EXPECT_EQ(surface.colour.Pixel(3, 2), writeBack ? RGB(3, 2, 1) : PatternColour(3, 2));
        EXPECT_EQ(surface.mask.Pixel(2, 1), writeBack ? RGB(255, 255, 255) : RGB(0, 0, 0));
        EXPECT_EQ(surface.mask.Pixel(3, 1), writeBack ? RGB(0, 0, 0) : RGB(255, 255, 255));
        EXPECT_EQ(surface.colour.Pixel(2, 1), PatternColour(2, 1)) << "untouched pixels stay";
        EXPECT_EQ(surface.mask.Pixel(2, 2), RGB(255, 255, 255)) << "untouched pixels stay";
    }
}

TEST(VRSDrawContext, LockBitsOfAnEmptyRectGivesNothing) {
    const VRSRect empty[] = {{2, 1, 2, 3}, {1, 2, 4, 2}, {4, 3, 1, 1}};
    PatternSurface surface;
    for (const VRSRect& rect : empty) {
        // The pointers start out non-null, so the check after LockBits fails unless the lock
        // clears them.
        void* colour = &surface;
        void* mask = &surface;
        BITMAPINFOHEADER* header = reinterpret_cast<BITMAPINFOHEADER*>(&surface);
        surface.context.LockBits(colour, mask, header, rect);
        EXPECT_TRUE(!colour && !mask && !header) << rect.left << ", " << rect.top << ", " << rect.right;
        surface.context.LockMaskBits(mask, header, rect);
        EXPECT_TRUE(!mask && !header);
    }
}

TEST(VRSDrawContext, ALockNotUnlockedIsDroppedByTheNext) {
    // The host is not passed to the context, yet errors reported while it exists end up in
    // host.errors, so it is made first.
    TestGraphicsHost host;
    PatternSurface surface;
    void* colour = nullptr;
    void* mask = nullptr;
    BITMAPINFOHEADER* header = nullptr;
    surface.context.LockBits(colour, mask, header, {0, 0, 6, 4});
    ASSERT_NE(colour, nullptr);
    static_cast<uint8_t*>(colour)[0] = 0;
    // 17 MB of colour pixels a lock: kept, 200 of them would not fit in the
    // address space.
    for (int i = 0; i < 200 && host.errors.empty(); ++i)
        surface.context.LockBits(colour, mask, header, {0, 0, 2400, 2400});
    EXPECT_TRUE(host.errors.empty());
    // The one pixel takes 3 bytes, padded to 4. The unlock below applies to this lock alone, so
    // the zero written into the first copy must not reach pixel (0, 0).
    surface.context.LockBits(colour, mask, header, {1, 0, 2, 1});
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(ColourAt(colour, 4, 0, 0), PatternColour(1, 0));
    surface.context.UnlockBits(true);
    EXPECT_EQ(surface.colour.Pixel(0, 0), PatternColour(0, 0)) << "a dropped lock writes nothing back";
}

TEST(VRSDrawContext, LockWithoutAMaskOrWithTheMaskAlone) {
    TestBitmapDC colourDC(TestBitmapDC::Colour, 4, 2, RGB(9, 8, 7));
    VRSDrawContext colourOnly(colourDC.Get());
    void* colour = nullptr;
    void* mask = &colourOnly;
    BITMAPINFOHEADER* header = nullptr;
    colourOnly.LockBits(colour, mask, header, {0, 0, 4, 2});
    ASSERT_TRUE(colour && header);
    EXPECT_EQ(mask, nullptr);
    EXPECT_EQ(ColourAt(colour, 12, 3, 1), RGB(9, 8, 7));
    colourOnly.UnlockBits(false);

    TestBitmapDC maskDC(TestBitmapDC::Mask, 9, 2);
    SetPixel(maskDC.Get(), 8, 1, RGB(255, 255, 255));
    VRSDrawContext maskOnly(nullptr);
    maskOnly.SetMaskDC(maskDC.Get());
    maskOnly.LockBits(colour, mask, header, {0, 0, 9, 2});
    // Without a colour surface LockBits gives no header, even though there are mask bits;
    // LockMaskBits returns a header that describes the mask.
    EXPECT_TRUE(!colour && !header && mask);
    maskOnly.LockMaskBits(mask, header, {0, 0, 9, 2});
    ASSERT_TRUE(mask && header);
    EXPECT_TRUE(header->biBitCount == 1 && header->biWidth == 9 && header->biHeight == -2);
    // The two-entry colour table follows the header directly: a clear bit is black, a set bit
    // white.
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(header + 1);
    EXPECT_TRUE(table[0].rgbRed == 0 && table[0].rgbGreen == 0 && table[0].rgbBlue == 0);
    EXPECT_TRUE(table[1].rgbRed == 255 && table[1].rgbGreen == 255 && table[1].rgbBlue == 255);
    EXPECT_TRUE(MaskAt(mask, 4, 8, 1));
    EXPECT_FALSE(MaskAt(mask, 4, 7, 1));
    maskOnly.UnlockBits(false);
}

TEST(VRSDrawContext, ALockTooLargeToMakeIsReportedAndGivesNoBits) {
    TestGraphicsHost host;
    TestBitmapDC colourDC(TestBitmapDC::Colour, 4, 2);
    VRSDrawContext context(colourDC.Get());
    void* colour = &context;
    void* mask = nullptr;
    BITMAPINFOHEADER* header = nullptr;
    // At 300,000 bytes a row this would take 30,000,000,000 bytes. The failed lock leaves nothing
    // to write back, so the unlock after it must add no second error.
    context.LockBits(colour, mask, header, {0, 0, 100000, 100000});
    EXPECT_TRUE(!colour && !header);
    EXPECT_EQ(host.errors, (std::vector<int32_t>{VRSErrorCreateBitmap}));
    context.UnlockBits(true);
    EXPECT_EQ(host.errors.size(), 1u);
}

// At 8 bits the copy holds palette indices and carries the palette's colours.
TEST(VRSLockedDib, EightBitCopyMapsToThePalette) {
    VRSPalette palette;
    palette.MakeDefault();
    TestBitmapDC source(TestBitmapDC::Colour, 3, 1);
    SetPixel(source.Get(), 0, 0, RGB(255, 0, 0));
    SetPixel(source.Get(), 1, 0, RGB(255, 255, 255));
    SetPixel(source.Get(), 2, 0, RGB(192, 220, 192));
    VRSLockedDib dib(source.Get(), {0, 0, 3, 1}, 8, &palette);
    ASSERT_NE(dib.GetBits(), nullptr);
    const uint8_t* indices = static_cast<const uint8_t*>(dib.GetBits());
    // Each pixel becomes the index of its colour in the palette's table: red is at 249, white at
    // 255 and (192, 220, 192) at 8.
    EXPECT_EQ(indices[0], 249);
    EXPECT_EQ(indices[1], 255);
    EXPECT_EQ(indices[2], 8);
    EXPECT_EQ(dib.GetHeader()->biBitCount, 8);
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(dib.GetHeader() + 1);
    // The copy carries the 256 colours behind its header in the palette's order, so the indices
    // can be read without the palette.
    for (int i = 0; i < 256; ++i) {
        const VRSPaletteColour& entry = palette.GetColourTable()[i];
        ASSERT_TRUE(table[i].rgbRed == entry.red && table[i].rgbGreen == entry.green && table[i].rgbBlue == entry.blue)
            << "entry " << i;
    }
}

} // namespace
