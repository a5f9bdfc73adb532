#pragma once
#include <cstdint>

// One palette colour, in the byte order of a DIB colour table entry (blue,
// green, red, reserved), so a table of them can be copied straight into a
// bitmap header.
struct VRSPaletteColour {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;

    bool operator==(const VRSPaletteColour& other) const = default;
};

// A colour value (COLORREF layout: red in the low byte, then green, then
// blue) with this bit set is not an RGB colour: its low byte is a palette index.
constexpr uint32_t VRSPaletteIndexFlag = 0x01000000;

constexpr uint32_t MakeRGBColour(uint8_t red, uint8_t green, uint8_t blue) {
    return red | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
}

constexpr uint32_t MakePaletteIndexColour(uint8_t index) {
    return VRSPaletteIndexFlag | index;
}
