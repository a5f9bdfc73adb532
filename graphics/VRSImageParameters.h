#pragma once
#include <cstdint>

#include <windows.h>

#include "foundation/VRSRect.h"

class VRSFile;

// How an image fills the rect it is drawn into.
enum VRSImageLayout : int32_t {
    VRSLayoutOrigin = 0,  // 1:1 from the rect's top-left corner
    VRSLayoutStretch = 1, // stretched over the rect
    VRSLayoutTile = 2,    // repeated from the rect's top-left corner
    VRSLayoutCentre = 3,  // centred, stretched by a pixel when the difference is odd
};

// What of an image is transparent.
enum VRSImageTransparency : int32_t {
    VRSTransparencyNone = 0,
    VRSTransparencyColourKey = 1,
    VRSTransparencyPaletteIndex = 2,
};

// Where an image's picture comes from, how it is laid out in its rect and
// what of it is transparent, as graphical objects store it.
struct VRSImageParameters {
    // Right and bottom -1: the whole picture, set when the picture is locked.
    VRSRect sourceRect{0, 0, -1, -1};
    int32_t layout = VRSLayoutStretch;
    int32_t transparency = VRSTransparencyNone;
    uint8_t paletteIndex = 0;
    COLORREF colourKey = RGB(255, 0, 255);
    // With stretch: the picture keeps its aspect ratio, centred in the rect.
    uint8_t keepAspect = 1;

    void Assign(const VRSImageParameters& other) { *this = other; }
    // Reads the stored form as fields of the current record: the source rect
    // (each missing value 0), the layout and transparency bytes, the colour
    // key only with transparency 1, the palette index only with transparency
    // 2, and the keep-aspect byte; a record that ends before the bytes raises.
    void Read(VRSFile& file);
};
