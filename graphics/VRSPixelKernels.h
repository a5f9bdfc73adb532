#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/VRSPaletteColour.h"

// The per-pixel arithmetic of blends, tints and shadows, on rows of bytes.
// 24-bit pixels are blue, green, red; a weight w is the share, out of 256,
// of the source or the tint colour and lies in 0..256 here (the callers
// clamp it). Colours are COLORREF values: red in the low byte.

// The two blend formulas: the MMX form rounds once, the plain form shifts
// each share down on its own, so it can come out one lower.
enum class VRSBlendForm { Plain, MMX };

inline uint8_t VRSMixPlain(uint32_t source, uint32_t target, uint32_t weight) {
    return static_cast<uint8_t>((source * weight >> 8) + (target * (256 - weight) >> 8));
}

inline uint8_t VRSMixMMX(uint32_t source, uint32_t target, uint32_t weight) {
    return static_cast<uint8_t>((source * weight + target * (256 - weight)) >> 8);
}

// A 24-bit tint keeps 255 - w of the pixel, not 256 - w, so even weight 0
// lowers every non-zero channel by one; at 256 nothing of the pixel is kept.
inline uint32_t VRSTintShare(uint32_t weight) {
    return weight < 255 ? 255 - weight : 0;
}

inline uint8_t VRSTintChannel(uint32_t pixel, uint32_t colour, uint32_t weight) {
    return static_cast<uint8_t>((VRSTintShare(weight) * pixel >> 8) + (weight * colour >> 8));
}

// Weights above 256 count as 256.
inline int32_t VRSClampWeight(int32_t weight) {
    return weight > 256 ? 256 : weight;
}

// The palette of 8-bit pixels: 256 colours (those past the palette's own
// black) and its 32768-cell inverse table over 15-bit colours.
struct VRSIndexedColours {
    const VRSPaletteColour* table;
    const uint8_t* inverse;

    uint8_t Nearest(uint32_t red, uint32_t green, uint32_t blue) const {
        return inverse[(red >> 3) | (green >> 3) << 5 | (blue >> 3) << 10];
    }
};

// A row of one-bit pixels, the first in the high bit of its byte, starting
// `first` pixels into `bits`; null bits stand for a row that is all set.
struct VRSMaskRow {
    const uint8_t* bits = nullptr;
    int32_t first = 0;
};

// Rows of pixels, source and target of the same depth.
void VRSBlendRow24(uint8_t* target, const uint8_t* source, int32_t pixels, int32_t weight, VRSBlendForm form);
// Each channel of the palette colours mixed with the plain formula, then mapped back to the palette.
void VRSBlendRow8(uint8_t* target, const uint8_t* source, int32_t pixels, int32_t weight,
                  const VRSIndexedColours& colours);
void VRSTintRow24(uint8_t* row, int32_t pixels, uint32_t colour, int32_t weight);
// The same for 32-bit pixels (blue, green, red, unused), with the same
// formulas for each channel; the unused byte is worked on as a channel of a
// black colour would be, and nothing reads it.
void VRSBlendRow32(uint8_t* target, const uint8_t* source, int32_t pixels, int32_t weight, VRSBlendForm form);
void VRSTintRow32(uint8_t* row, int32_t pixels, uint32_t colour, int32_t weight);
// The same, on the pixels set in both mask rows.
void VRSTintMaskedRow24(uint8_t* row, int32_t pixels, VRSMaskRow a, VRSMaskRow b, uint32_t colour, int32_t weight);
// ((256 - w) x p >> 8) + (w x c >> 8) per channel of the palette colour p, mapped back.
void VRSTintRow8(uint8_t* row, int32_t pixels, uint32_t colour, int32_t weight, const VRSIndexedColours& colours);

// Copies the 32-bit pixels whose bit is set in the mask row and leaves the
// others; a row of many short runs costs no call a run.
void VRSCopyMaskedRow32(uint8_t* target, const uint8_t* source, int32_t pixels, VRSMaskRow mask);

// The next run of pixels at or after `from` (of `count`) that are set in
// both rows: its start, or count when there is none, and its length.
int32_t VRSNextRun(int32_t count, VRSMaskRow a, VRSMaskRow b, int32_t from, int32_t& length);

// Runs op(start, length) on every run of pixels set in both rows.
template <class Op>
void VRSForEachRun(int32_t count, VRSMaskRow a, VRSMaskRow b, Op op) {
    int32_t length = 0;
    for (int32_t x = VRSNextRun(count, a, b, 0, length); x < count; x = VRSNextRun(count, a, b, x + length, length))
        op(x, length);
}

// 32-bit pixels in rows `stride` bytes apart, from the top-left one.
struct VRSPixelBlock32 {
    uint8_t* bits = nullptr;
    int32_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Stretches or shrinks the whole source block onto the whole target block,
// each target pixel a copy of the source pixel that the platform's
// colour-on-colour stretch copies there: the walk of a line along each axis,
// and where a shrink lays several source pixels on one, the last of them
// across a row and the first down a column. A target one pixel long takes
// its source one pixel shorter, as the platform's does.
void VRSStretchBlock32(const VRSPixelBlock32& source, const VRSPixelBlock32& target);

// For stretching: the pixels of a row at the given columns, side by side,
// and the same for the bits of a mask row (null bits stay null).
void VRSGatherPixels(const uint8_t* row, int32_t bytesPerPixel, const std::vector<int32_t>& columns,
                     std::vector<uint8_t>& gathered);
VRSMaskRow VRSGatherBits(VRSMaskRow row, const std::vector<int32_t>& columns, std::vector<uint8_t>& gathered);

// Tints an area of a 24-bit bitmap (rows padded to 4 bytes, row y counted
// from the first row in memory) toward the colour. The area is cut to the
// bitmap; a negative weight changes nothing.
void TintRect(uint8_t* bits, uint32_t colour, int32_t x, int32_t y, int32_t bitmapWidth, int32_t bitmapHeight,
              int32_t width, int32_t height, int32_t weight);
// The same for the pixels whose bit is set in a one-bit mask (rows padded
// to 4 bytes), read at (mask x + i, mask y + j) for area pixel (i, j); the
// area is cut to both pictures.
void TintRectMasked(const uint8_t* mask, int32_t maskWidth, int32_t maskHeight, int32_t maskX, int32_t maskY,
                    uint32_t colour, int32_t bitmapWidth, int32_t bitmapHeight, int32_t x, int32_t y, int32_t width,
                    int32_t height, uint8_t* bits, int32_t weight);

