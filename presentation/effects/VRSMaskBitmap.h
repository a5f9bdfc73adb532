#pragma once
#include <cstdint>
#include <memory>

#include <windows.h>

class VRSDrawContext;

// A one-bit picture that transitions reveal through: white pixels let the
// source through, black ones keep it out. It is a top-down DIB section, so
// that effects which change it pixel by pixel write its bits straight,
// without a drawing call a pixel. A bitmap or device context that
// Windows cannot make is reported (errors 9 and 10) and the object is made
// all the same; drawing on it then does nothing.
class VRSMaskBitmap {
public:
    VRSMaskBitmap(int32_t width, int32_t height);
    ~VRSMaskBitmap();
    VRSMaskBitmap(const VRSMaskBitmap&) = delete;
    VRSMaskBitmap& operator=(const VRSMaskBitmap&) = delete;

    // A drawing context on the mask alone (no colour context), made on
    // first use and owned.
    VRSDrawContext& GetCanvas();
    // The memory context that holds the bitmap; null when none was made.
    HDC GetDC() const { return dc; }
    // Makes the pixel (counted from the top-left corner) white or black;
    // pixels outside the picture are left alone. Drawing through the canvas
    // must have been flushed first (GdiFlush).
    void SetPixel(int32_t x, int32_t y, bool white) {
        if (!bits || x < 0 || y < 0 || x >= width || y >= height)
            return;
        uint8_t& byte = bits[int64_t(y) * stride + (x >> 3)];
        const auto bit = static_cast<uint8_t>(0x80 >> (x & 7));
        byte = white ? byte | bit : byte & ~bit;
    }
    // The bits of row y (top first, the first pixel in the high bit); null
    // without a bitmap.
    const uint8_t* Row(int32_t y) const { return bits ? bits + int64_t(y) * stride : nullptr; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }

private:
    int32_t width;
    int32_t height;
    HBITMAP bitmap = nullptr;
    uint8_t* bits = nullptr;
    int32_t stride = 0; // bytes of a row, padded to 4
    HDC dc = nullptr;
    HGDIOBJ replaced = nullptr;
    std::unique_ptr<VRSDrawContext> canvas;
};
