#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "graphics/VRSPaletteColour.h"

// The colours of a palette (at most 256) and the mapping of any colour to the
// nearest of them: an exact search, and for the pixel paths a 32768-entry
// inverse table over 15-bit colours, built on first use and kept.
class VRSColourMap {
public:
    static constexpr int32_t MaxColours = 256;
    static constexpr int32_t InverseTableSize = 32768;

    VRSColourMap() = default;
    // Copies the first count colours; count is clamped to 0..MaxColours.
    VRSColourMap(const VRSPaletteColour* entries, int32_t count);
    VRSColourMap(const VRSColourMap&) = delete;
    VRSColourMap& operator=(const VRSColourMap&) = delete;

    // Replaces the colours as the constructor copies them; the inverse table
    // is built anew on its next use.
    void Assign(const VRSPaletteColour* entries, int32_t count);

    const VRSPaletteColour* GetColours() const { return colours.data(); }
    int32_t GetCount() const { return count; }

    // A palette-index colour gives its low byte. Any other colour gives the
    // entry with the least squared distance, the later one of equal
    // distances; -1 without colours.
    int32_t NearestIndex(uint32_t colour) const;
    // The nearest entry of the 15-bit cell of an RGB colour, in one lookup.
    // The palette-index flag is not looked at.
    uint8_t MapColour(uint32_t colour) const {
        return GetInverseTable()[(colour >> 3 & 0x1F) | (colour >> 11 & 0x1F) << 5 | (colour >> 19 & 0x1F) << 10];
    }
    const uint8_t* GetInverseTable() const;

private:
    void BuildInverseTable() const;

    std::array<VRSPaletteColour, MaxColours> colours{};
    int32_t count = 0;
    mutable std::unique_ptr<uint8_t[]> inverseTable;
};
