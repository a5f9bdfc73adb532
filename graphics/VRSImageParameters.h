#pragma once
#include <cstdint>

#include <windows.h>

#include "foundation/VRSRect.h"

class VRSFile;

// How a picture is placed in an object's rect.
enum VRSImageLayout : int32_t {
    VRSImageLayoutOrigin = 0,
    VRSImageLayoutStretch = 1,
    VRSImageLayoutTile = 2,
    VRSImageLayoutCentre = 3,
};

// Which pixels of a picture are left out.
enum VRSImageTransparency : int32_t {
    VRSImageTransparencyNone = 0,
    VRSImageTransparencyColourKey = 1,
    VRSImageTransparencyPaletteIndex = 2,
};

// Where a picture comes from, how it is laid out in a rect and what of it is
// transparent, as the property records of visible objects store it.
struct VRSImageParameters {
    VRSRect sourceRect{0, 0, -1, -1};
    int32_t layout = VRSImageLayoutStretch;
    int32_t transparency = VRSImageTransparencyNone;
    uint8_t paletteIndex = 0;
    COLORREF colourKey = RGB(255, 0, 255);
    bool keepAspect = true;

    void Assign(const VRSImageParameters& other) { *this = other; }
    // The stored form: the source rect (each value the record lacks becomes
    // 0), the layout and transparency bytes, the colour key only with
    // transparency 1, the palette index only with 2, then the aspect flag.
    // Everything after the rect is required.
    void Read(VRSFile& file);
};
