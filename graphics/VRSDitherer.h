#pragma once
#include <cstdint>
#include <memory>

#include <windows.h>

class VRSPalette;
struct VRSRect;

// Converts 24-bit pixels to indices of a palette. Each row is one pass from
// left to right: a pixel's index is the palette's inverse-table entry of its
// running colour, and half of what that index misses, per channel, is added
// to the right-hand neighbour. Nothing passes between rows.
class VRSDitherer {
public:
    // Copies the palette's colours and what its inverse table chooses.
    explicit VRSDitherer(const VRSPalette& palette);
    VRSDitherer(const VRSDitherer&) = delete;
    VRSDitherer& operator=(const VRSDitherer&) = delete;

    // Both headers present, the source of 24 bits and the target of 8, and
    // areas of equal size: the two rects when both are given, else the two
    // pictures. Each rect (y counted from the top) must lie inside its picture.
    bool CanConvert(const BITMAPINFOHEADER* source, const BITMAPINFOHEADER* target, const VRSRect* sourceRect,
                    const VRSRect* targetRect) const;
    // Writes the palette's colours into as much of the target's colour table
    // as it holds.
    void SetTargetColours(BITMAPINFOHEADER* target) const;
    // Converts the source rect (the whole source without one) into the target
    // area at the target rect's corner, else at (0, 0). Null bits mean the
    // rows of a packed DIB behind its header. The MMX form, which gives the
    // same bytes, runs when VRSProcessorFeatures reports MMX. False, changing
    // nothing, when CanConvert fails or a header's sizes do not fit in 32 bits.
    bool Convert(BITMAPINFOHEADER* source, BITMAPINFOHEADER* target, void* sourceBits, void* targetBits,
                 const VRSRect* sourceRect, const VRSRect* targetRect) const;

private:
    static constexpr int32_t MaxColours = 256;
    static constexpr int32_t CellCount = 32768;

    uint8_t colours[MaxColours][3] = {}; // blue, green, red
    int32_t count = 0;
    // For each 15-bit cell, what the palette's inverse table chooses: the
    // index in the high byte, below it the index's red, green and blue
    // halved, so that one lookup a pixel gives both the index and its miss.
    std::unique_ptr<uint32_t[]> choices;
};
