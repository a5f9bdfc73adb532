#include "tests/support/TestBitmapDC.h"

#include <vector>

namespace {

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return info;
}

HBITMAP CreateTestBitmap(TestBitmapDC::Kind kind, int width, int height) {
    if (kind == TestBitmapDC::Mask)
        return CreateBitmap(width, height, 1, 1, nullptr);
    BITMAPINFO info = TopDown32(width, height);
    void* bits = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

} // namespace

TestBitmapDC::TestBitmapDC(Kind kind, int width, int height, COLORREF fill)
    : width(width), height(height), dc(CreateCompatibleDC(nullptr)), bitmap(CreateTestBitmap(kind, width, height)),
      previous(SelectObject(dc, bitmap)) {
    Fill(fill);
}

TestBitmapDC::~TestBitmapDC() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// Read from the bitmap rather than with GetPixel, which a clip would stop.
std::vector<RGBQUAD> TestBitmapDC::Pixels() const {
    GdiFlush();
    BITMAPINFO info = TopDown32(width, height);
    std::vector<RGBQUAD> pixels(static_cast<size_t>(width) * height);
    GetDIBits(dc, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

COLORREF TestBitmapDC::Pixel(int x, int y) const {
    const RGBQUAD pixel = Pixels()[static_cast<size_t>(y) * width + x];
    return RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue);
}

void TestBitmapDC::Fill(COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
}

std::string TestBitmapDC::Picture(const std::map<COLORREF, char>& legend) const {
    const std::vector<RGBQUAD> pixels = Pixels();
    std::string picture;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const RGBQUAD& pixel = pixels[static_cast<size_t>(y) * width + x];
            const COLORREF colour = RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue);
            const auto named = legend.find(colour);
            picture += named != legend.end()         ? named->second
                       : colour == RGB(0, 0, 0)       ? '.'
                       : colour == RGB(255, 255, 255) ? '#'
                                                      : '?';
        }
        picture += '\n';
    }
    return picture;
}
