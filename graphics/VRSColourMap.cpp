/*
 * Finds the nearest palette entry by searching all the colours, and keeps the answers for 15-bit
 * colours in a table. Assign drops that table and GetInverseTable builds it again when asked, so a
 * pointer to it must not be kept across an Assign.
 */
#include "graphics/VRSColourMap.h"

#include <algorithm>

VRSColourMap::VRSColourMap(const VRSPaletteColour* entries, int32_t count) {
    Assign(entries, count);
}

void VRSColourMap::Assign(const VRSPaletteColour* entries, int32_t newCount) {
    count = std::clamp(newCount, 0, MaxColours);
    // Clears the entries past the new count, which would otherwise keep colours of the former
    // palette.
    colours = {};
    std::copy(entries, entries + count, colours.begin());
    inverseTable.reset();
}

int32_t VRSColourMap::NearestIndex(uint32_t colour) const {
    if (colour & VRSPaletteIndexFlag)
        return static_cast<int32_t>(colour & 0xFF);
    const int32_t red = colour & 0xFF;
    const int32_t green = colour >> 8 & 0xFF;
    const int32_t blue = colour >> 16 & 0xFF;
    int32_t best = -1;
    int32_t bestScore = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t dr = colours[i].red - red;
        const int32_t dg = colours[i].green - green;
        const int32_t db = colours[i].blue - blue;
        const int32_t score = dr * dr + dg * dg + db * db;
        // The equal sign lets a later entry win a tie: with black at 0 and 5, black maps to 5.
        if (best < 0 || score <= bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

const uint8_t* VRSColourMap::GetInverseTable() const {
    if (!inverseTable)
        BuildInverseTable();
    return inverseTable.get();
}

void VRSColourMap::BuildInverseTable() const {
    auto table = std::make_unique<uint8_t[]>(InverseTableSize);
    // Each cell is represented by its lowest colour, except the topmost one:
    // it stands for pure white, so white maps to the entry nearest to white.
    for (int32_t i = 0; i < InverseTableSize - 1; ++i) {
        // Red sits in the low five bits, then green, then blue, the layout MapColour looks up.
        // Cell 33 has red 1 and green 1 and stands for (8, 8, 0).
        const uint32_t cellColour = MakeRGBColour(static_cast<uint8_t>((i & 31) << 3),
                                                  static_cast<uint8_t>((i >> 5 & 31) << 3),
                                                  static_cast<uint8_t>((i >> 10 & 31) << 3));
        // A map without colours answers -1, which the table keeps as 255.
        table[i] = static_cast<uint8_t>(NearestIndex(cellColour) & 0xFF);
    }
    // By the rule of the loop this cell would have stood for (248, 248, 248).
    table[InverseTableSize - 1] = static_cast<uint8_t>(NearestIndex(MakeRGBColour(255, 255, 255)) & 0xFF);
    inverseTable = std::move(table);
}
