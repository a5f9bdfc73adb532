#pragma once
#include <cstdint>

#include <windows.h>

class VRSPalette;

// The header and colour table of a top-down DIB section, laid out as the
// BITMAPINFO that CreateDIBSection reads.
struct VRSSectionHeader {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];

    // Describes width x height pixels at the depth: 24, or 1, 4 or 8 with a
    // colour table. At 1 bit the table is black, white; at 4 the sixteen
    // standard colours of the system's 4-bit pictures; at 8 it holds the
    // palette's colours, and a palette smaller than the table (or none)
    // leaves the rest black.
    void Describe(int32_t width, int32_t height, int depth, VRSPalette* palette);

    BITMAPINFO* AsBitmapInfo() { return reinterpret_cast<BITMAPINFO*>(this); }
};
