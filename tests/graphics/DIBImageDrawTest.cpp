#include "tests/graphics/ImageTestBase.h"

#include <cstdint>

namespace {

class DIBImageDrawTest : public ImageTestBase {};

struct LayoutCase {
    const char* name;
    int32_t layout;
    bool keepAspect;
    VRSRect destination;
    VRSRect clip;
    const char* picture;
};

constexpr VRSRect Whole(0, 0, 10, 5);

TEST_F(DIBImageDrawTest, EachLayoutPlacesTheSourceRectInTheDestination) {
    const LayoutCase cases[] = {
        {"origin, a rect smaller than the picture shows its top-left part", VRSLayoutOrigin, false, {1, 1, 3, 2}, Whole,
         "..........\n.RG.......\n..........\n..........\n..........\n"},
        {"origin, 1:1 from the corner", VRSLayoutOrigin, false, {1, 1, 9, 5}, Whole,
         "..........\n.RGB......\n.YMC......\n..........\n..........\n"},
        {"stretch", VRSLayoutStretch, false, {0, 0, 6, 4}, Whole,
         "RRGGBB....\nRRGGBB....\nYYMMCC....\nYYMMCC....\n..........\n"},
        {"stretch keeping the aspect ratio, centred", VRSLayoutStretch, true, {0, 0, 10, 4}, Whole,
         "..RRGGBB..\n..RRGGBB..\n..YYMMCC..\n..YYMMCC..\n..........\n"},
        {"tile from the corner, the last ones cut by the clip", VRSLayoutTile, false, {1, 0, 8, 3}, {1, 0, 8, 3},
         ".RGBRGBR..\n.YMCYMCY..\n.RGBRGBR..\n..........\n..........\n"},
        {"tile, the last column and row cut only by the clip", VRSLayoutTile, false, {1, 0, 8, 3}, Whole,
         ".RGBRGBRGB\n.YMCYMCYMC\n.RGBRGBRGB\n.YMCYMCYMC\n..........\n"},
        {"centre in a smaller rect enlarges it", VRSLayoutCentre, false, {4, 0, 5, 2}, Whole,
         "...RGB....\n...YMC....\n..........\n..........\n..........\n"},
        {"centre, even difference", VRSLayoutCentre, false, {1, 0, 6, 4}, Whole,
         "..........\n..RGB.....\n..YMC.....\n..........\n..........\n"},
        {"an unknown layout", 4, false, Whole, Whole,
         Blank},
    };
    for (const LayoutCase& test : cases) {
        SCOPED_TRACE(test.name);
        surface.Fill(RGB(0, 0, 0));
        EXPECT_EQ(Drawn(Locked(Laid(test.layout, test.keepAspect)), test.destination, test.clip), test.picture);
    }
}

// The difference 101 - 50 is odd: 25 pixels on the left, 26 on the right, so
// the picture is stretched to 51.
TEST_F(DIBImageDrawTest, CentringWithAnOddDifferenceStretchesByOnePixel) {
    blocks.bytes = Picture24({std::vector<COLORREF>(50, Red)});
    TestBitmapDC wide(TestBitmapDC::Colour, 103, 1);
    VRSDrawContext wideContext(wide.Get());
    EXPECT_TRUE(Locked(Laid(VRSLayoutCentre)).Draw(wideContext, {1, 0, 102, 1}, {0, 0, 103, 1}));
    EXPECT_EQ(wide.Pixel(25, 0), RGB(0, 0, 0));
    EXPECT_EQ(wide.Pixel(26, 0), Red);
    EXPECT_EQ(wide.Pixel(76, 0), Red);
    EXPECT_EQ(wide.Pixel(77, 0), RGB(0, 0, 0));
}

TEST_F(DIBImageDrawTest, TheStoredSourceRectChoosesThePartShown) {
    VRSImageParameters parameters = Laid(VRSLayoutStretch);
    parameters.sourceRect = {1, 1, -1, -1};
    VRSDIBResourceImage& locked = Locked(parameters);
    EXPECT_EQ(locked.GetParameters().sourceRect, VRSRect(1, 1, 3, 2)) << "right and bottom from the picture";
    EXPECT_EQ(Drawn(locked, {0, 0, 4, 2}), "MMCC......\nMMCC......\n..........\n..........\n..........\n");
}

// The picture of most tests stored top row first.
std::vector<uint8_t> SixColoursTopDown() {
    std::vector<uint8_t> bytes = SixColours();
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(bytes.data());
    header->biHeight = -2;
    // The rows change places: the first row in memory is now the top one.
    std::vector<uint8_t> rows(bytes.begin() + 40, bytes.end());
    std::copy(rows.begin() + 12, rows.end(), bytes.begin() + 40);
    std::copy(rows.begin(), rows.begin() + 12, bytes.begin() + 52);
    return bytes;
}

// StretchDIBits counts the source rows from the picture's bottom in either
// row order.
TEST_F(DIBImageDrawTest, ATopDownPictureIsDrawnTheRightWayUp) {
    blocks.bytes = SixColoursTopDown();
    VRSImageParameters parameters = Laid(VRSLayoutOrigin);
    parameters.sourceRect = {0, 1, -1, -1};
    EXPECT_EQ(Drawn(Locked(parameters), {0, 0, 5, 5}), "..........\nYMC.......\n..........\n..........\n..........\n");
    surface.Fill(RGB(0, 0, 0));
    EXPECT_EQ(Drawn(Locked(Laid(VRSLayoutStretch)), {0, 0, 6, 4}),
              "RRGGBB....\nRRGGBB....\nYYMMCC....\nYYMMCC....\n..........\n");
}

// A stored left and top come from the publication: the first lock keeps
// them inside the picture, so that both row orders show the same part and
// no extreme value overflows the rect's width or height.
TEST_F(DIBImageDrawTest, AStoredSourceRectIsKeptInsideThePictureInEitherRowOrder) {
    struct Case {
        const char* name;
        int32_t left, top;
        VRSRect kept;
        const char* picture; // stretched into (0, 0, 6, 4)
    };
    const Case cases[] = {
        {"negative left and top", -2, -1, {0, 0, 3, 2},
         "RRGGBB....\nRRGGBB....\nYYMMCC....\nYYMMCC....\n..........\n"},
        {"negative top", 1, -3, {1, 0, 3, 2}, "GGGBBB....\nGGGBBB....\nMMMCCC....\nMMMCCC....\n..........\n"},
        {"the most negative left and top", INT32_MIN, INT32_MIN, {0, 0, 3, 2},
         "RRGGBB....\nRRGGBB....\nYYMMCC....\nYYMMCC....\n..........\n"},
        {"top past the picture", 1, 100, {1, 2, 3, 2}, Blank},
        {"the largest left and top", INT32_MAX, INT32_MAX, {3, 2, 3, 2}, Blank},
    };
    for (bool topDown : {false, true}) {
        blocks.bytes = topDown ? SixColoursTopDown() : SixColours();
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.name) + (topDown ? ", top-down" : ", bottom-up"));
            surface.Fill(RGB(0, 0, 0));
            VRSImageParameters parameters = Laid(VRSLayoutStretch);
            parameters.sourceRect = {test.left, test.top, -1, -1};
            VRSDIBResourceImage& locked = Locked(parameters);
            EXPECT_EQ(locked.GetParameters().sourceRect, test.kept);
            EXPECT_EQ(Drawn(locked, {0, 0, 6, 4}), test.picture);
        }
    }
}

struct TransparencyCase {
    const char* name;
    std::vector<uint8_t> picture;
    int32_t pictureKey;
    VRSImageParameters parameters;
    const char* drawn;
    int32_t transparentKey;
};

std::vector<uint8_t> SixIndexed() {
    return PackedDib(3, 2, 8, {3, 4, 5, 0, 1, 2},
                     {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {0, 255, 255, 0}, {255, 0, 255, 0},
                      {255, 255, 0, 0}});
}

TEST_F(DIBImageDrawTest, TransparentPixelsLeaveTheSurfaceAsItWas) {
    const TransparencyCase cases[] = {
        {"none", SixColours(), -1, Keyed(VRSTransparencyNone), "RGB.......\nYMC.......\n", -1},
        {"colour key", SixColours(), -1, Keyed(VRSTransparencyColourKey, Magenta), "RGB.......\nY.C.......\n", -1},
        {"colour key of an 8-bit picture", SixIndexed(), -1, Keyed(VRSTransparencyColourKey, Green),
         "R.B.......\nYMC.......\n", -1},
        {"palette index", SixIndexed(), -1, Keyed(VRSTransparencyPaletteIndex, Magenta, 5),
         "RGB.......\nYM........\n", -1},
        {"the picture file's palette index overrides no transparency", SixIndexed(), int32_t(0x01000002),
         Keyed(VRSTransparencyNone), "RG........\nYMC.......\n", 0x01000002},
        {"the picture file's colour overrides the parameters' key", SixColours(), int32_t(Yellow),
         Keyed(VRSTransparencyColourKey, Magenta), "RGB.......\n.MC.......\n", int32_t(Yellow)},
    };
    for (const TransparencyCase& test : cases) {
        SCOPED_TRACE(test.name);
        surface.Fill(RGB(0, 0, 0));
        blocks.bytes = test.picture;
        blocks.pictureKey = test.pictureKey;
        VRSDIBResourceImage& locked = Locked(test.parameters);
        EXPECT_EQ(Drawn(locked, {0, 0, 10, 5}).substr(0, 22), test.drawn);
        EXPECT_EQ(locked.GetTransparentKey(), test.transparentKey);
    }
}

TEST_F(DIBImageDrawTest, TheDrawnPartBecomesOpaqueInTheMask) {
    TestBitmapDC mask(TestBitmapDC::Mask, SurfaceWidth, SurfaceHeight);
    context.SetMaskDC(mask.Get());
    Drawn(Locked(Keyed(VRSTransparencyColourKey, Magenta)), {1, 0, 10, 5});
    EXPECT_EQ(mask.Picture(), ".###......\n.#.#......\n..........\n..........\n..........\n");
}

TEST_F(DIBImageDrawTest, EmptySourceOrDestinationRectsDrawNothing) {
    struct Case {
        const char* name;
        VRSRect source;
        VRSRect destination;
        bool keepAspect;
    };
    const Case cases[] = {
        {"source left at the picture's width", {1, 0, -1, -1}, {0, 0, 10, 5}, false},
        {"source top at the picture's height", {0, 12, -1, -1}, {0, 0, 10, 5}, false},
        {"destination of no width", {0, 0, -1, -1}, {4, 0, 4, 5}, false},
        {"destination of no height", {0, 0, -1, -1}, {0, 3, 10, 3}, false},
        {"inverted destination", {0, 0, -1, -1}, {8, 4, 2, 1}, false},
        {"a keep-aspect fit too thin for a pixel", {0, 0, -1, -1}, {0, 0, 10, 1}, true},
    };
    blocks.bytes = Picture24({{Red}, {Red}, {Red}, {Red}, {Red}, {Red}, {Red}, {Red}, {Red}, {Red}, {Red}, {Red}});
    for (const Case& test : cases) {
        for (int32_t layout : {VRSLayoutOrigin, VRSLayoutStretch, VRSLayoutTile, VRSLayoutCentre}) {
            SCOPED_TRACE(std::string(test.name) + ", layout " + std::to_string(layout));
            VRSImageParameters parameters = Laid(layout, test.keepAspect);
            parameters.sourceRect = test.source;
            VRSDIBResourceImage& locked = Locked(parameters);
            const bool empty = test.source.left != 0 || test.source.top != 0 || test.destination.GetWidth() <= 0 ||
                               test.destination.GetHeight() <= 0;
            if (!empty && layout != VRSLayoutStretch)
                continue; // the thin fit concerns stretch alone
            EXPECT_EQ(Drawn(locked, test.destination), Blank);
            for (int32_t x = -1; x <= 10; ++x)
                EXPECT_FALSE(locked.HitTest(x, 0, test.destination)) << "x " << x;
        }
    }
}

TEST_F(DIBImageDrawTest, AnUnlockedImageDrawsNothing) {
    VRSDIBResourceImage unlocked(MemoryResourceBlocks::Resource, Laid(VRSLayoutStretch));
    EXPECT_EQ(Drawn(unlocked, {0, 0, 10, 5}), Blank);
}

} // namespace
