#include "tests/graphics/ImageTestBase.h"

namespace {

// R M over M R with magenta transparent: opaque at (0, 0) and (1, 1).
class DIBImageHitTest : public ImageTestBase {
protected:
    DIBImageHitTest() { blocks.bytes = Picture24({{Red, Magenta}, {Magenta, Red}}); }

    VRSDIBResourceImage& Keyed(int32_t layout, bool keepAspect = false) {
        VRSImageParameters parameters = Laid(layout, keepAspect);
        parameters.transparency = VRSTransparencyColourKey;
        return Locked(parameters);
    }
};

struct HitCase {
    int32_t x, y;
    bool hit;
};

struct LayoutHits {
    const char* name;
    int32_t layout;
    bool keepAspect;
    VRSRect destination;
    std::vector<HitCase> points;
};

TEST_F(DIBImageHitTest, ThePointIsMappedToThePicturePixelDrawnThere) {
    const LayoutHits cases[] = {
        {"origin", VRSLayoutOrigin, false, {10, 10, 20, 20},
         {{10, 10, true}, {11, 10, false}, {11, 11, true}, {12, 12, false}, {9, 10, false}, {10, 9, false}}},
        {"stretch", VRSLayoutStretch, false, {0, 0, 4, 4},
         {{1, 1, true}, {2, 1, false}, {3, 3, true}, {4, 0, false}, {-1, 0, false}}},
        {"stretch keeping the aspect ratio: the fitted rect", VRSLayoutStretch, true, {0, 0, 8, 4},
         {{2, 0, true}, {1, 0, false}, {5, 3, true}, {4, 3, true}, {6, 3, false}}},
        {"tile", VRSLayoutTile, false, {0, 0, 5, 3},
         {{0, 0, true}, {2, 0, true}, {3, 1, true}, {4, 2, true}, {3, 0, false}, {-1, 0, false}, {0, -1, false}}},
        {"tile, a whole number of tiles: nothing past the last", VRSLayoutTile, false, {10, 20, 14, 24},
         {{12, 20, true}, {13, 23, true}, {14, 20, false}, {14, 22, false}, {12, 24, false}, {16, 21, false}}},
        {"centre", VRSLayoutCentre, false, {0, 0, 5, 4},
         {{1, 1, true}, {2, 2, true}, {0, 1, false}, {2, 1, false}, {3, 3, false}}},
        {"an unknown layout: everywhere", 9, false, {0, 0, 5, 4}, {{100, 100, true}}},
    };
    for (const LayoutHits& test : cases) {
        VRSDIBResourceImage& locked = Keyed(test.layout, test.keepAspect);
        for (const HitCase& point : test.points)
            EXPECT_EQ(locked.HitTest(point.x, point.y, test.destination), point.hit)
                << test.name << ": (" << point.x << ", " << point.y << ")";
    }
}

TEST_F(DIBImageHitTest, WithoutAMaskEveryPointOnThePictureIsAHit) {
    VRSDIBResourceImage& locked = Locked(Laid(VRSLayoutOrigin));
    EXPECT_TRUE(locked.HitTest(1, 0, {0, 0, 5, 5}));
    EXPECT_FALSE(locked.HitTest(2, 0, {0, 0, 5, 5}));
    EXPECT_FALSE(locked.HitTest(0, 2, {0, 0, 5, 5}));
}

TEST_F(DIBImageHitTest, CentringInAnOddDifferenceMapsTheFirstDrawnColumnToColumnZero) {
    std::vector<COLORREF> row(50, Magenta);
    row[0] = Red;
    blocks.bytes = Picture24({row});
    VRSDIBResourceImage& locked = Keyed(VRSLayoutCentre);
    const VRSRect destination(0, 0, 101, 1);
    EXPECT_FALSE(locked.HitTest(24, 0, destination));
    EXPECT_TRUE(locked.HitTest(25, 0, destination));
    EXPECT_FALSE(locked.HitTest(26, 0, destination));
}

// The source rect starts at column 1 (M over R): what is drawn at the rect's
// left edge is column 1, and so is what is tested there.
TEST_F(DIBImageHitTest, AStoredSourceRectIsTestedWhereItIsDrawn) {
    VRSImageParameters parameters = Laid(VRSLayoutStretch);
    parameters.transparency = VRSTransparencyColourKey;
    parameters.sourceRect = {1, 0, -1, -1};
    VRSDIBResourceImage& locked = Locked(parameters);
    const VRSRect destination(0, 0, 2, 4);
    EXPECT_EQ(Drawn(locked, destination), "..........\n..........\nRR........\nRR........\n..........\n");
    EXPECT_FALSE(locked.HitTest(0, 0, destination));
    EXPECT_TRUE(locked.HitTest(1, 3, destination));
    EXPECT_FALSE(locked.IsOpaqueAt(0, 0)) << "left of the source rect";
    EXPECT_TRUE(locked.IsOpaqueAt(1, 1));
    EXPECT_FALSE(locked.IsOpaqueAt(2, 1)) << "at the source rect's right";
}

TEST_F(DIBImageHitTest, AnUnlockedImageIsNeverHit) {
    VRSDIBResourceImage unlocked(MemoryResourceBlocks::Resource, Laid(VRSLayoutStretch));
    EXPECT_FALSE(unlocked.HitTest(0, 0, {0, 0, 4, 4}));
}

} // namespace
