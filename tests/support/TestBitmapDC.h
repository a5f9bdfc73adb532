#pragma once
// TestBitmapDC: a memory device context over a bitmap of its own, for drawing
// tests that read back every pixel. A colour one holds a 32-bit DIB section,
// a mask one a one-bit bitmap, as masks are made.
//
//   TestBitmapDC colour(TestBitmapDC::Colour, 6, 4);       // black
//   TestBitmapDC mask(TestBitmapDC::Mask, 6, 4);           // transparent
//   ... draw on colour.Get() and mask.Get() ...
//   EXPECT_EQ(mask.Picture(), "......\n.##...\n...");      // '#' white (opaque)
//   EXPECT_EQ(colour.Picture({{red, 'R'}}), ...);          // '.' black, '?' others
#include <map>
#include <string>
#include <vector>

#include <windows.h>

class TestBitmapDC {
public:
    enum Kind { Colour, Mask };

    TestBitmapDC(Kind kind, int width, int height, COLORREF fill = RGB(0, 0, 0));
    ~TestBitmapDC();
    TestBitmapDC(const TestBitmapDC&) = delete;
    TestBitmapDC& operator=(const TestBitmapDC&) = delete;

    HDC Get() const { return dc; }
    HBITMAP GetBitmap() const { return bitmap; }
    COLORREF Pixel(int x, int y) const;
    void Fill(COLORREF colour);
    // One character a pixel, rows ended by '\n': '.' black, '#' white, the
    // legend's character for its colours and '?' for any other.
    std::string Picture(const std::map<COLORREF, char>& legend = {}) const;
    // Every pixel, row by row from the top.
    std::vector<RGBQUAD> Pixels() const;

private:

    int width;
    int height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};
