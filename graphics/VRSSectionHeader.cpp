/*
 * Fills a BITMAPINFO-shaped block from scratch: the header fields first, then the colour table
 * that the depth calls for.
 */
#include "graphics/VRSSectionHeader.h"

#include <algorithm>
#include <cstring>

#include "graphics/VRSPalette.h"

namespace {

// The sixteen colours of the system's 4-bit pictures, in their order.
constexpr RGBQUAD StandardColours[16] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {192, 192, 192, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0},
};

} // namespace

void VRSSectionHeader::Describe(int32_t width, int32_t height, int depth, VRSPalette* palette) {
    *this = {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    // A negative height is how a DIB states that its first row in memory is the top one.
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(depth);
    header.biCompression = BI_RGB;
    if (depth == 1) {
        colours[1] = {255, 255, 255, 0};
        // Elsewhere the count stays 0, which stands for the full table of the depth.
        header.biClrUsed = 2;
    } else if (depth == 4) {
        std::memcpy(colours, StandardColours, sizeof StandardColours);
    } else if (depth == 8 && palette && palette->GetColourTable()) {
        // The cap keeps a longer palette from being copied past the end of colours.
        const int32_t count = std::min(palette->GetCount(), 256);
        std::memcpy(colours, palette->GetColourTable(), count * sizeof(RGBQUAD));
    }
}
