#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "graphics/VRSDrawContext.h"
#include "tests/support/TestBitmapDC.h"
#include "tests/support/TestGraphicsHost.h"

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
const std::map<COLORREF, char> RedBlue = {{Red, 'R'}, {Blue, 'B'}};

using Drawing = std::function<void(VRSDrawContext&)>;

// A colour surface, black, and its mask, all transparent, with a drawing
// context over both.
struct MaskedSurface {
    MaskedSurface(int width, int height)
        : colour(TestBitmapDC::Colour, width, height), mask(TestBitmapDC::Mask, width, height) {
        context.SetMaskDC(mask.Get());
    }

    TestBitmapDC colour;
    TestBitmapDC mask;
    VRSDrawContext context{colour.Get()};
};

LOGFONTA SmallFont() {
    LOGFONTA font = {};
    font.lfHeight = -12;
    font.lfQuality = NONANTIALIASED_QUALITY;
    strcpy(font.lfFaceName, "Arial");
    return font;
}

struct MirroredCase {
    const char* name;
    Drawing draw;
};

// Whatever a primitive draws in colour is opaque in the mask, and nothing else is.
TEST(VRSDrawContext, PrimitivesDrawOpaqueOnTheMaskExactlyWhereTheyDrawColour) {
    const POINT zigzag[] = {{12, 22}, {20, 30}, {28, 22}, {36, 30}};
    const POINT triangle[] = {{12, 22}, {36, 24}, {20, 34}};
    const MirroredCase cases[] = {
        {"Line", [](VRSDrawContext& c) { c.Line(12, 22, 35, 33); }},
        {"MoveTo, LineTo", [](VRSDrawContext& c) { c.MoveTo(35, 21); c.LineTo(13, 34); }},
        {"Rectangle", [](VRSDrawContext& c) { c.Rectangle({12, 22, 30, 31}); }},
        {"RoundRect", [](VRSDrawContext& c) { c.RoundRect({12, 22, 34, 33}, 8, 6); }},
        {"Ellipse", [](VRSDrawContext& c) { c.Ellipse({12, 22, 35, 34}); }},
        {"Polyline", [&](VRSDrawContext& c) { c.Polyline(zigzag, 4); }},
        {"PolyBezier", [&](VRSDrawContext& c) { c.PolyBezier(zigzag, 4); }},
        {"Polygon", [&](VRSDrawContext& c) { c.Polygon(triangle, 3); }},
        {"wide styled pen", [](VRSDrawContext& c) { c.SetStyledPen(3, Red, PS_SOLID); c.Line(12, 24, 36, 30); }},
        {"null brush", [](VRSDrawContext& c) { c.SetNullBrush(); c.Ellipse({12, 22, 35, 34}); }},
        {"text", [](VRSDrawContext& c) {
             c.SetFont(SmallFont());
             c.SetBkMode(TRANSPARENT);
             c.SetTextColour(Red);
             c.TextOut(11, 21, "Hix", 3);
         }},
        {"flood fill inside an outline", [](VRSDrawContext& c) {
             c.SetNullBrush();
             c.Rectangle({12, 22, 30, 31});
             c.SetBrush(Blue);
             c.FloodFill(20, 26, Red);
         }},
    };
    for (const MirroredCase& test : cases) {
        SCOPED_TRACE(test.name);
        MaskedSurface surface(30, 16);
        surface.context.SetOrigin(10, 20);
        surface.context.SetPen(Red);
        surface.context.SetBrush(Blue);
        test.draw(surface.context);
        const std::string colour = surface.colour.Picture(RedBlue);
        std::string drawn = colour;
        for (char& pixel : drawn)
            if (pixel != '\n')
                pixel = pixel == '.' ? '.' : '#';
        EXPECT_NE(drawn.find('#'), std::string::npos) << "nothing drawn";
        EXPECT_EQ(surface.mask.Picture(), drawn) << colour;
    }
}

struct PictureCase {
    const char* name;
    POINT origin;
    Drawing draw;
    const char* colour;
    const char* mask;
};

// The rectangle (1, 1, 5, 4) on the device: a red frame around blue, all opaque.
const char* const FramedColour = "......\n"
                                 ".RRRR.\n"
                                 ".RBBR.\n"
                                 ".RRRR.\n";
const char* const FramedMask = "......\n"
                               ".####.\n"
                               ".####.\n"
                               ".####.\n";

TEST(VRSDrawContext, OriginIsSubtractedFromEveryCoordinate) {
    const PictureCase cases[] = {
        {"rectangle at origin 0, 0", {0, 0}, [](VRSDrawContext& c) { c.Rectangle({1, 1, 5, 4}); }, FramedColour,
         FramedMask},
        {"rectangle at origin 10, 20", {10, 20}, [](VRSDrawContext& c) { c.Rectangle({11, 21, 15, 24}); },
         FramedColour, FramedMask},
        {"line at origin -2, 1", {-2, 1}, [](VRSDrawContext& c) { c.Line(-2, 3, 2, 3); },
         "......\n"
         "......\n"
         "RRRR..\n"
         "......\n",
         "......\n"
         "......\n"
         "####..\n"
         "......\n"},
    };
    for (const PictureCase& test : cases) {
        SCOPED_TRACE(test.name);
        MaskedSurface surface(6, 4);
        surface.context.SetOrigin(test.origin.x, test.origin.y);
        surface.context.SetPen(Red);
        surface.context.SetBrush(Blue);
        test.draw(surface.context);
        EXPECT_EQ(surface.colour.Picture(RedBlue), test.colour);
        EXPECT_EQ(surface.mask.Picture(), test.mask);
    }
}

TEST(VRSDrawContext, PolygonIsShiftedByTheOriginAndLeavesThePointsAsTheyWere) {
    MaskedSurface surface(6, 5);
    surface.context.SetOrigin(10, 20);
    surface.context.SetPen(Red);
    surface.context.SetBrush(Blue);
    POINT points[] = {{11, 21}, {14, 21}, {14, 24}, {11, 24}};
    surface.context.Polygon(points, 4);
    EXPECT_EQ(surface.colour.Picture(RedBlue),
              "......\n"
              ".RRRR.\n"
              ".RBBR.\n"
              ".RBBR.\n"
              ".RRRR.\n");
    EXPECT_EQ(surface.mask.Picture(),
              "......\n"
              ".####.\n"
              ".####.\n"
              ".####.\n"
              ".####.\n");
    const POINT unchanged[] = {{11, 21}, {14, 21}, {14, 24}, {11, 24}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(points[i].x == unchanged[i].x && points[i].y == unchanged[i].y) << "point " << i;
}

TEST(VRSDrawContext, MaskPenAndBrushCutTransparentShapesIntoTheMask) {
    MaskedSurface surface(6, 4);
    surface.context.FillMask({0, 0, 6, 4});
    surface.context.SetPen(Red);
    surface.context.SetBrush(Blue);
    surface.context.SetMaskPen(false, 1, PS_SOLID);
    surface.context.SetMaskBrush(false);
    surface.context.Rectangle({1, 0, 5, 3});
    EXPECT_EQ(surface.colour.Picture(RedBlue),
              ".RRRR.\n"
              ".RBBR.\n"
              ".RRRR.\n"
              "......\n");
    EXPECT_EQ(surface.mask.Picture(),
              "#....#\n"
              "#....#\n"
              "#....#\n"
              "######\n");
    surface.context.SetMaskPen(true, 1, PS_SOLID);
    surface.context.SetMaskBrush(true);
    surface.context.Rectangle({2, 1, 4, 3});
    EXPECT_EQ(surface.mask.Picture(),
              "#....#\n"
              "#.##.#\n"
              "#.##.#\n"
              "######\n");
}

TEST(VRSDrawContext, MaskOperationsUseTheOriginAndLeaveTheColourAlone) {
    const PictureCase cases[] = {
        {"FillMask", {1, 1}, [](VRSDrawContext& c) { c.FillMask({2, 1, 5, 3}); }, nullptr,
         ".###..\n"
         ".###..\n"
         "......\n"
         "......\n"},
        {"ClearMask", {1, 1}, [](VRSDrawContext& c) { c.FillMask({1, 1, 7, 5}); c.ClearMask({2, 2, 4, 5}); }, nullptr,
         "######\n"
         "#..###\n"
         "#..###\n"
         "#..###\n"},
        {"SetMaskPixel", {-1, 2}, [](VRSDrawContext& c) { c.SetMaskPixel(0, 3); c.SetMaskPixel(-1, 2); }, nullptr,
         "#.....\n"
         ".#....\n"
         "......\n"
         "......\n"},
        {"ClearMaskPixel", {-1, 2}, [](VRSDrawContext& c) { c.FillMask({-1, 2, 5, 6}); c.ClearMaskPixel(0, 3); },
         nullptr,
         "######\n"
         "#.####\n"
         "######\n"
         "######\n"},
    };
    for (const PictureCase& test : cases) {
        SCOPED_TRACE(test.name);
        MaskedSurface surface(6, 4);
        surface.context.SetOrigin(test.origin.x, test.origin.y);
        test.draw(surface.context);
        EXPECT_EQ(surface.mask.Picture(), test.mask);
        EXPECT_EQ(surface.colour.Picture(), "......\n......\n......\n......\n");
    }
}

TEST(VRSDrawContext, WithoutAMaskColoursAreDrawnAndMaskOperationsDoNothing) {
    TestBitmapDC colour(TestBitmapDC::Colour, 5, 3);
    VRSDrawContext context(colour.Get());
    context.SetPen(Red);
    context.SetBrush(Blue);
    context.SetMaskPen(true, 1, PS_SOLID);
    context.SetMaskBrush(true);
    context.Rectangle({0, 0, 4, 3});
    context.FillMask({0, 0, 5, 3});
    context.SetMaskPixel(4, 0);
    context.ClearMask({0, 0, 2, 2});
    context.ClearMaskPixel(1, 1);
    MaskedSurface other(5, 3);
    context.CopyMaskTo(other.context, {0, 0, 5, 3}, {0, 0, 5, 3}, WHITENESS);
    other.context.CopyMaskTo(context, {0, 0, 5, 3}, {0, 0, 5, 3}, WHITENESS);
    EXPECT_EQ(colour.Picture(RedBlue),
              "RRRR.\n"
              "RBBR.\n"
              "RRRR.\n");
    EXPECT_EQ(other.mask.Picture(), ".....\n.....\n.....\n");
}

struct CopyMaskCase {
    const char* name;
    VRSRect source;
    VRSRect destination;
    DWORD rasterOp;
    const char* target;
};

// The source mask, seen through its origin (1, 0), holds a 2 x 2 opaque block
// at logical (2, 0); the target starts with its right column opaque and has
// the origin (0, -1).
TEST(VRSDrawContext, CopyMaskToCopiesIntoTheTargetMask) {
    const CopyMaskCase cases[] = {
        {"same size", {2, 0, 4, 2}, {0, -1, 2, 1}, SRCCOPY,
         "##...#\n"
         "##...#\n"
         ".....#\n"
         ".....#\n"},
        {"stretched", {2, 0, 4, 2}, {1, 0, 5, 4}, SRCCOPY,
         ".....#\n"
         ".#####\n"
         ".#####\n"
         ".#####\n"},
        {"raster operation", {2, 0, 5, 2}, {4, -1, 7, 1}, SRCINVERT,
         "....#.\n"
         "....#.\n"
         ".....#\n"
         ".....#\n"},
    };
    for (const CopyMaskCase& test : cases) {
        SCOPED_TRACE(test.name);
        MaskedSurface source(6, 4);
        source.context.FillMask({1, 0, 3, 2});
        source.context.SetOrigin(1, 0);
        MaskedSurface target(6, 4);
        target.context.FillMask({5, 0, 6, 4});
        target.context.SetOrigin(0, -1);
        source.context.CopyMaskTo(target.context, test.source, test.destination, test.rasterOp);
        EXPECT_EQ(target.mask.Picture(), test.target);
        EXPECT_EQ(target.colour.Picture(), "......\n......\n......\n......\n");
    }
}

struct Selections {
    explicit Selections(HDC dc)
        : pen(GetCurrentObject(dc, OBJ_PEN)), brush(GetCurrentObject(dc, OBJ_BRUSH)),
          font(GetCurrentObject(dc, OBJ_FONT)), palette(GetCurrentObject(dc, OBJ_PAL)) {}
    bool operator==(const Selections& other) const = default;

    HGDIOBJ pen, brush, font, palette;
};

HPALETTE OneColourPalette() {
    const LOGPALETTE log = {0x300, 1, {{10, 20, 30, 0}}};
    return CreatePalette(&log);
}

bool IsClipped(HDC dc) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool clipped = GetClipRgn(dc, region) == 1;
    DeleteObject(region);
    return clipped;
}

TEST(VRSDrawContext, EverySelectionIsPutBackAndOwnObjectsAreDeleted) {
    TestBitmapDC colour(TestBitmapDC::Colour, 4, 4);
    TestBitmapDC mask(TestBitmapDC::Mask, 4, 4);
    const Selections colourBefore(colour.Get());
    const Selections maskBefore(mask.Get());
    ASSERT_EQ(colourBefore.font, GetStockObject(SYSTEM_FONT));
    HPALETTE palette = OneColourPalette();
    std::vector<HGDIOBJ> own;
    {
        VRSDrawContext context(colour.Get());
        context.SetMaskDC(mask.Get());
        context.SetPen(Red);
        context.SetStyledPen(2, Blue, PS_DASH);
        context.SetMaskPen(true, 3, PS_SOLID);
        context.SetBrush(Red);
        own.push_back(GetCurrentObject(colour.Get(), OBJ_BRUSH));
        context.SetNullBrush();
        context.SetMaskBrush(false);
        context.SetFont(SmallFont());
        context.SelectPalette(palette);
        context.SetClipRect({1, 1, 3, 3});
        own.push_back(GetCurrentObject(colour.Get(), OBJ_PEN));
        own.push_back(GetCurrentObject(mask.Get(), OBJ_PEN));
        own.push_back(GetCurrentObject(mask.Get(), OBJ_BRUSH));
        own.push_back(GetCurrentObject(colour.Get(), OBJ_FONT));
        ASSERT_EQ(GetCurrentObject(mask.Get(), OBJ_FONT), own.back());
        ASSERT_EQ(GetCurrentObject(colour.Get(), OBJ_PAL), palette);
        ASSERT_TRUE(IsClipped(colour.Get()) && IsClipped(mask.Get()));
    }
    EXPECT_TRUE(Selections(colour.Get()) == colourBefore);
    EXPECT_TRUE(Selections(mask.Get()) == maskBefore);
    EXPECT_FALSE(IsClipped(colour.Get()));
    EXPECT_FALSE(IsClipped(mask.Get()));
    for (HGDIOBJ object : own)
        EXPECT_EQ(GetObjectType(object), 0u) << "own object " << object << " still exists";
    EXPECT_EQ(GetObjectType(palette), static_cast<DWORD>(OBJ_PAL)) << "the palette is the caller's";
    DeleteObject(palette);
}

TEST(VRSDrawContext, ASelectedFontStaysTheCallersAndAnOwnedOneIsReleasedFirst) {
    TestBitmapDC colour(TestBitmapDC::Colour, 4, 4);
    TestBitmapDC mask(TestBitmapDC::Mask, 4, 4);
    const LOGFONTA font = SmallFont();
    HFONT callers = CreateFontIndirectA(&font);
    HGDIOBJ owned = nullptr;
    {
        VRSDrawContext context(colour.Get());
        context.SetMaskDC(mask.Get());
        context.SetFont(SmallFont());
        owned = GetCurrentObject(colour.Get(), OBJ_FONT);
        context.SelectFont(callers);
        EXPECT_EQ(GetObjectType(owned), 0u) << "the owned font is deleted when another is selected";
        EXPECT_EQ(GetCurrentObject(colour.Get(), OBJ_FONT), callers);
        EXPECT_EQ(GetCurrentObject(mask.Get(), OBJ_FONT), callers);
        context.SelectFont(nullptr);
        EXPECT_EQ(GetCurrentObject(colour.Get(), OBJ_FONT), callers) << "null selects nothing";
    }
    EXPECT_EQ(GetCurrentObject(colour.Get(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(mask.Get(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetObjectType(callers), static_cast<DWORD>(OBJ_FONT));
    DeleteObject(callers);
}

TEST(VRSDrawContext, ReleaseFontSelectsBackTheFontTheContextsHad) {
    TestBitmapDC colour(TestBitmapDC::Colour, 4, 4);
    VRSDrawContext context(colour.Get());
    context.SetFont(SmallFont());
    HGDIOBJ owned = GetCurrentObject(colour.Get(), OBJ_FONT);
    context.ReleaseFont();
    EXPECT_EQ(GetCurrentObject(colour.Get(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetObjectType(owned), 0u);
}

TEST(VRSDrawContext, PaletteSelectionAndTheMissingPalette) {
    TestGraphicsHost host;
    TestBitmapDC colour(TestBitmapDC::Colour, 4, 4);
    const HGDIOBJ before = GetCurrentObject(colour.Get(), OBJ_PAL);
    HPALETTE first = OneColourPalette();
    HPALETTE second = OneColourPalette();
    {
        VRSDrawContext context(colour.Get());
        context.SelectPalette(first);
        context.SelectPalette(second);
        EXPECT_EQ(GetCurrentObject(colour.Get(), OBJ_PAL), second);
        context.RealizePalette();
        context.SelectPalette(nullptr);
        EXPECT_EQ(host.errors, (std::vector<int32_t>{VRSErrorNoPalette}));
        EXPECT_EQ(GetCurrentObject(colour.Get(), OBJ_PAL), before) << "the selected palette is restored first";
        context.SelectPalette(first);
    }
    EXPECT_EQ(GetCurrentObject(colour.Get(), OBJ_PAL), before);
    DeleteObject(first);
    DeleteObject(second);
}

} // namespace
