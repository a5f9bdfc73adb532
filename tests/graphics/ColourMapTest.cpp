#include <gtest/gtest.h>

#include <vector>

#include "graphics/VRSColourMap.h"

namespace {

VRSPaletteColour Rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return VRSPaletteColour{blue, green, red, 0};
}

struct NearestCase {
    uint32_t colour;
    int32_t expected;
};

// Black, white, red, green, blue, mid grey.
const VRSPaletteColour sixColours[] = {Rgb(0, 0, 0),   Rgb(255, 255, 255), Rgb(255, 0, 0),
                                       Rgb(0, 255, 0), Rgb(0, 0, 255),     Rgb(128, 128, 128)};

// Expected indices worked out from squared distances.
const NearestCase nearestCases[] = {
    {MakeRGBColour(10, 10, 10), 0},
    {MakeRGBColour(64, 64, 64), 5},     // black and grey both 12288: the later entry
    {MakeRGBColour(191, 191, 191), 5},  // grey 11907, white 12288
    {MakeRGBColour(192, 192, 192), 1},  // white 11907, grey 12288
    {MakeRGBColour(200, 30, 30), 2},    // red 4825
    {MakeRGBColour(128, 128, 0), 5},    // grey 16384, red and green 32513
    {MakeRGBColour(0, 0, 128), 4},      // blue 16129, black 16384
    {MakeRGBColour(0, 0, 127), 0},      // black 16129, blue 16384
    {MakeRGBColour(255, 255, 0), 5},    // grey 48642, red, green and white 65025
    {MakePaletteIndexColour(3), 3},
    {0x01ABCDEF, 0xEF},                 // the flag with other bits: still the low byte
};

TEST(VRSColourMap, NearestIndexTable) {
    const VRSColourMap map(sixColours, 6);
    for (const NearestCase& c : nearestCases)
        EXPECT_EQ(map.NearestIndex(c.colour), c.expected) << std::hex << c.colour;
}

TEST(VRSColourMap, EqualDistancesGoToTheLaterEntry) {
    const VRSPaletteColour threeWay[] = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(255, 255, 255)};
    EXPECT_EQ(VRSColourMap(threeWay, 3).NearestIndex(MakeRGBColour(255, 255, 0)), 2);
    const VRSPaletteColour twins[] = {Rgb(9, 9, 9), Rgb(40, 50, 60), Rgb(40, 50, 60), Rgb(200, 0, 0)};
    EXPECT_EQ(VRSColourMap(twins, 4).NearestIndex(MakeRGBColour(40, 50, 60)), 2);
}

TEST(VRSColourMap, PaletteIndexColoursPassThroughWhateverTheColours) {
    const VRSColourMap empty;
    const VRSColourMap six(sixColours, 6);
    for (const VRSColourMap* map : {&empty, &six}) {
        EXPECT_EQ(map->NearestIndex(MakePaletteIndexColour(5)), 5);
        EXPECT_EQ(map->NearestIndex(MakePaletteIndexColour(200)), 200);
    }
}

TEST(VRSColourMap, NoColoursGiveMinusOneAndAnInverseTableOf255) {
    const VRSColourMap map;
    EXPECT_EQ(map.NearestIndex(MakeRGBColour(1, 2, 3)), -1);
    EXPECT_EQ(map.MapColour(MakeRGBColour(1, 2, 3)), 255);
    EXPECT_EQ(map.GetInverseTable()[VRSColourMap::InverseTableSize - 1], 255);
}

TEST(VRSColourMap, MapColourTakesRedGreenBlueFromLowToHighByte) {
    const VRSPaletteColour primaries[] = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255)};
    const VRSColourMap map(primaries, 3);
    EXPECT_EQ(map.MapColour(MakeRGBColour(200, 0, 0)), 0);
    EXPECT_EQ(map.MapColour(MakeRGBColour(0, 200, 0)), 1);
    EXPECT_EQ(map.MapColour(MakeRGBColour(0, 0, 200)), 2);
    EXPECT_EQ(map.MapColour(MakeRGBColour(0, 0, 200) | 0xFF000000), 2);  // only the low three bytes count
}

// Each 8 x 8 x 8 cell maps to the entry nearest its lowest colour, even when
// the looked-up colour itself is an exact entry.
TEST(VRSColourMap, InverseTableUsesTheLowestColourOfEachCell) {
    const VRSPaletteColour colours[] = {Rgb(0, 0, 0), Rgb(7, 7, 7)};
    const VRSColourMap map(colours, 2);
    EXPECT_EQ(map.NearestIndex(MakeRGBColour(7, 7, 7)), 1);
    EXPECT_EQ(map.MapColour(MakeRGBColour(7, 7, 7)), 0);
}

TEST(VRSColourMap, InverseTableTiesGoToTheLaterEntry) {
    const VRSPaletteColour colours[] = {Rgb(0, 0, 0), Rgb(16, 0, 0)};
    const VRSColourMap map(colours, 2);
    EXPECT_EQ(map.MapColour(MakeRGBColour(7, 0, 0)), 0);   // cell (0, 0, 0)
    EXPECT_EQ(map.MapColour(MakeRGBColour(8, 0, 0)), 1);   // cell (8, 0, 0): 64 from both
    EXPECT_EQ(map.MapColour(MakeRGBColour(15, 7, 7)), 1);
}

// The topmost cell stands for pure white, not for (248, 248, 248).
TEST(VRSColourMap, TopCellIsComputedFromPureWhite) {
    const VRSPaletteColour colours[] = {Rgb(248, 248, 248), Rgb(255, 255, 255)};
    const VRSColourMap map(colours, 2);
    EXPECT_EQ(map.NearestIndex(MakeRGBColour(248, 248, 248)), 0);
    EXPECT_EQ(map.MapColour(MakeRGBColour(255, 255, 255)), 1);
    EXPECT_EQ(map.MapColour(MakeRGBColour(248, 248, 248)), 1);
    EXPECT_EQ(map.GetInverseTable()[32767], 1);
    EXPECT_EQ(map.MapColour(MakeRGBColour(247, 255, 255)), 0);  // cell 32766 stands for (240, 248, 248)
}

TEST(VRSColourMap, AssignReplacesTheColoursAndTheInverseTable) {
    const VRSPaletteColour before[] = {Rgb(255, 255, 255), Rgb(0, 0, 0)};
    const VRSPaletteColour after[] = {Rgb(0, 0, 0), Rgb(255, 255, 255)};
    VRSColourMap map(before, 2);
    ASSERT_EQ(map.MapColour(MakeRGBColour(255, 255, 255)), 0);
    map.Assign(after, 2);
    EXPECT_EQ(map.MapColour(MakeRGBColour(255, 255, 255)), 1);
}

TEST(VRSColourMap, CountsOutsideZeroTo256AreClamped) {
    const std::vector<VRSPaletteColour> many(300, Rgb(1, 2, 3));
    EXPECT_EQ(VRSColourMap(many.data(), 300).GetCount(), 256);
    EXPECT_EQ(VRSColourMap(many.data(), -1).GetCount(), 0);
}

} // namespace
