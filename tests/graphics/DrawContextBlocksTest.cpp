#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "graphics/VRSBitmapObjectSurface.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSProcessorFeatures.h"
#include "tests/support/TestBitmapDC.h"
#include "tests/support/TestGraphicsHost.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Red = RGB(255, 0, 0);
const std::map<COLORREF, char> Legend = {{Red, 'R'}};

using Pixels = std::initializer_list<std::pair<int, int>>;

// A colour picture of one colour and its mask, opaque at the given pixels
// (or nowhere), with a drawing context over both.
struct Surface {
    Surface(int width, int height, COLORREF fill, Pixels opaque = {}, bool withMask = true)
        : colour(TestBitmapDC::Colour, width, height, fill), mask(TestBitmapDC::Mask, width, height) {
        for (const auto& [x, y] : opaque)
            SetPixel(mask.Get(), x, y, White);
        if (withMask)
            context.SetMaskDC(mask.Get());
    }

    TestBitmapDC colour;
    TestBitmapDC mask;
    VRSDrawContext context{colour.Get()};
};

// A context with only a mask, as transitions and borders make them.
struct MaskOnly {
    MaskOnly(int width, int height, Pixels opaque) : mask(TestBitmapDC::Mask, width, height) {
        for (const auto& [x, y] : opaque)
            SetPixel(mask.Get(), x, y, White);
        context.SetMaskDC(mask.Get());
    }

    TestBitmapDC mask;
    VRSDrawContext context{nullptr};
};

// Sets the player's MMX setting for a while.
struct MMXSetting {
    explicit MMXSetting(bool mmx) { VRSProcessorFeatures::SetMMX(mmx); }
    ~MMXSetting() { VRSProcessorFeatures::SetMMX(false); }
};

TEST(VRSDrawContextBlocks, BlendMaskedUsesTheFormulaTheMMXSettingChooses) {
    struct Case {
        bool mmx;
        COLORREF target;
        int weight;
        int expected;
    } cases[] = {
        {true, White, 128, 255}, {false, White, 128, 254}, {true, Black, 128, 127}, {false, Black, 128, 127},
        {false, Black, 1000, 255}, // weights above 256 count as 256
    };
    TestGraphicsHost host;
    for (const Case& c : cases) {
        const MMXSetting setting(c.mmx);
        Surface source(3, 2, White, {}, false), target(3, 2, c.target);
        source.context.BlendMasked(target.context, nullptr, {0, 0, 3, 2}, {0, 0, 3, 2}, c.weight);
        EXPECT_EQ(target.colour.Pixel(2, 1), RGB(c.expected, c.expected, c.expected))
            << (c.mmx ? "MMX" : "plain") << " at " << c.weight;
    }
    EXPECT_TRUE(host.errors.empty());
}

TEST(VRSDrawContextBlocks, BlendMaskedOfNoWeightOnlyMakesTheTargetMaskOpaque) {
    for (int weight : {0, -40}) {
        Surface source(4, 2, White, {}, false), target(4, 2, Black);
        source.context.BlendMasked(target.context, nullptr, {0, 0, 2, 2}, {1, 0, 3, 2}, weight);
        EXPECT_EQ(target.colour.Picture(), "....\n....\n") << weight;
        EXPECT_EQ(target.mask.Picture(), ".##.\n.##.\n") << weight;
    }
}

// A picture as TestBitmapDC draws it, black with red at the given pixels.
std::string RedAt(int width, int height, Pixels red) {
    std::string picture;
    for (int y = 0; y < height; ++y)
        picture += std::string(width, '.') + "\n";
    for (const auto& [x, y] : red)
        picture[y * (width + 1) + x] = 'R';
    return picture;
}

// The source is red, the target black; a full weight shows which target
// pixels took a source pixel. The source rect starts at column 3.
TEST(VRSDrawContextBlocks, BlendMaskedTakesOnlyPixelsSetInBothMasks) {
    struct Case {
        const char* name;
        Pixels sourceMask;
        Pixels extraMask; // none when empty
        VRSRect destination;
        Pixels changed;
    } cases[] = {
        {"first pixel of a row", {{3, 0}}, {}, {0, 0, 8, 2}, {{0, 0}}},
        {"the same, stretched to twice the size", {{3, 0}}, {}, {0, 0, 16, 4}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"extra mask narrowing it", {{3, 0}, {4, 0}, {4, 1}}, {{4, 0}, {5, 1}}, {0, 0, 8, 2}, {{1, 0}}},
        {"destination partly outside the target", {{3, 0}, {9, 1}}, {}, {10, 2, 18, 4}, {{10, 2}}},
    };
    TestGraphicsHost host;
    for (const Case& c : cases) {
        Surface source(12, 2, Red, c.sourceMask), target(16, 4, Black);
        MaskOnly extra(12, 2, c.extraMask);
        source.context.BlendMasked(target.context, c.extraMask.size() ? &extra.context : nullptr, {3, 0, 11, 2},
                                   c.destination, 256);
        EXPECT_EQ(target.colour.Picture(Legend), RedAt(16, 4, c.changed)) << c.name;
    }
    EXPECT_TRUE(host.errors.empty());
}

TEST(VRSDrawContextBlocks, TintOf24BitPixelsKeepsItsFormulaAndLeavesTheMask) {
    struct Case {
        int weight;
        COLORREF colour;
        COLORREF fromWhite, fromBlack;
    } cases[] = {
        {0, Black, RGB(254, 254, 254), Black},  // 255 - w of the pixel: one step down even at 0
        {-1, Red, White, Black},                // nothing
        {128, RGB(100, 0, 255), RGB(176, 126, 253), RGB(50, 0, 127)},
        {300, RGB(10, 20, 30), RGB(10, 20, 30), RGB(10, 20, 30)}, // as 256: the colour itself
    };
    for (const Case& c : cases) {
        Surface surface(4, 1, White, {{0, 0}});
        SetPixel(surface.colour.Get(), 3, 0, Black);
        surface.context.SetOrigin(-1, 0);
        surface.context.Tint({1, 0, 5, 1}, c.colour, static_cast<int16_t>(c.weight));
        EXPECT_EQ(surface.colour.Pixel(0, 0), White) << c.weight; // outside the rect
        EXPECT_EQ(surface.colour.Pixel(2, 0), c.fromWhite) << c.weight;
        EXPECT_EQ(surface.colour.Pixel(3, 0), c.fromBlack) << c.weight;
        EXPECT_EQ(surface.mask.Picture(), "#...\n") << c.weight;
    }
}

// The source mask has a 2 x 2 square at (1, 1); the shadow falls 2 right
// and 1 down, and the clip leaves out its right half.
struct ShadowCase {
    const char* name;
    COLORREF colour;
    int weight;
    const char* expected;
};

TEST(VRSDrawContextBlocks, PaintThroughMaskPaintsTheMovedMaskInsideTheClip) {
    const ShadowCase cases[] = {
        {"solid black", Black, 256, "######\n######\n###.##\n###.##\n######\n"},
        {"solid red", Red, 256, "######\n######\n###R##\n###R##\n######\n"},
        {"half red", Red, 128, "######\n######\n###?##\n###?##\n######\n"},
    };
    TestGraphicsHost host;
    for (const ShadowCase& c : cases) {
        Surface source(4, 4, Black, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}), target(6, 5, White);
        source.context.PaintThroughMask(target.context, nullptr, {0, 0, 4, 5}, {0, 0, 4, 4}, 2, 1, c.colour,
                                        static_cast<int16_t>(c.weight));
        EXPECT_EQ(target.colour.Picture({{White, '#'}, {Red, 'R'}}), c.expected) << c.name;
        // The mask is opaque under the whole shadow, outside the clip too.
        EXPECT_EQ(target.mask.Picture(), "......\n......\n...##.\n...##.\n......\n") << c.name;
        EXPECT_EQ(target.context.GetClipRect(), VRSRect(0, 0, -1, -1)) << c.name;
    }
    // Half red: (127 x 255 >> 8) of the white and (128 x 255 >> 8) of the red.
    Surface source(4, 4, Black, {{1, 1}}), target(6, 5, White);
    source.context.PaintThroughMask(target.context, nullptr, {0, 0, 4, 5}, {0, 0, 4, 4}, 2, 1, Red, 128);
    EXPECT_EQ(target.colour.Pixel(3, 2), RGB(253, 126, 126));
    EXPECT_TRUE(host.errors.empty());
}

// A surface of DIB sections with a mask, drawn only by the test.
class DibSurface : public VRSBitmapObjectSurface {
public:
    explicit DibSurface(const VRSRect& rect) : VRSBitmapObjectSurface(rect, true, true, nullptr, nullptr) {}
    void RedrawRect(const VRSRect&) override {}
};

// A one-bit DIB section colours its bits from its own colour table, not from
// the target's text and background colours: the shadow of a surface's DIB
// mask is the same as that of a device bitmap.
TEST(VRSDrawContextBlocks, PaintThroughMaskOfADibSectionMask) {
    const ShadowCase cases[] = {
        {"solid black", Black, 256, "######\n######\n###.##\n###.##\n######\n"},
        {"solid red", Red, 256, "######\n######\n###R##\n###R##\n######\n"},
    };
    TestGraphicsHost host;
    for (const ShadowCase& c : cases) {
        DibSurface source({0, 0, 4, 4});
        ASSERT_TRUE(source.IsDIB());
        VRSDrawContext& canvas = *source.GetCanvas();
        canvas.FillMask({1, 1, 3, 3});
        Surface target(6, 5, White);
        canvas.PaintThroughMask(target.context, nullptr, {0, 0, 4, 5}, {0, 0, 4, 4}, 2, 1, c.colour,
                                static_cast<int16_t>(c.weight));
        EXPECT_EQ(target.colour.Picture({{White, '#'}, {Red, 'R'}}), c.expected) << c.name;
        EXPECT_EQ(target.mask.Picture(), "......\n......\n...##.\n...##.\n......\n") << c.name;
    }
    EXPECT_TRUE(host.errors.empty());
}

TEST(VRSDrawContextBlocks, PaintThroughMaskWithoutMasksPaintsTheMovedRect) {
    for (int weight : {256, 128}) {
        Surface source(4, 4, Black, {}, false), target(6, 5, White);
        source.context.PaintThroughMask(target.context, nullptr, {0, 0, 5, 3}, {1, 1, 3, 3}, 2, 1, Red,
                                        static_cast<int16_t>(weight));
        EXPECT_EQ(target.colour.Picture({{White, '#'}, {Red, 'R'}}),
                  weight == 256 ? "######\n######\n###RR#\n######\n######\n" : "######\n######\n###??#\n######\n######\n")
            << weight;
        if (weight == 128) {
            EXPECT_EQ(target.colour.Pixel(3, 2), RGB(253, 126, 126));
        }
    }
}

TEST(VRSDrawContextBlocks, CopyToWithoutMasksMakesTheTargetOpaque) {
    for (const VRSRect destination : {VRSRect(1, 0, 3, 2), VRSRect(0, 0, 4, 2)}) {
        Surface source(2, 2, Red, {}, false), target(4, 2, Black);
        source.context.CopyTo(target.context, nullptr, {0, 0, 2, 2}, destination);
        EXPECT_EQ(target.colour.Picture(Legend), destination.left ? ".RR.\n.RR.\n" : "RRRR\nRRRR\n");
        EXPECT_EQ(target.mask.Picture(), destination.left ? ".##.\n.##.\n" : "####\n####\n");
    }
}

TEST(VRSDrawContextBlocks, CopyToThroughMasksCopiesOnlyWhereBothAreSet) {
    struct Case {
        const char* name;
        bool extra;
        VRSRect destination;
        const char* colour;
        const char* mask;
    } cases[] = {
        {"source mask", false, {0, 0, 3, 2}, "R.R.\n.R..\n", "#.#.\n.#..\n"},
        {"and extra mask", true, {0, 0, 3, 2}, "R...\n....\n", "#.#.\n##..\n"},
        {"stretched", false, {0, 0, 3, 4}, "R.R.\nR.R.\n.R..\n.R..\n", "#.#.\n#.#.\n.#..\n.#..\n"},
    };
    TestGraphicsHost host;
    for (const Case& c : cases) {
        Surface source(3, 2, Red, {{0, 0}, {2, 0}, {1, 1}}), target(4, 4, Black);
        MaskOnly extra(3, 2, {{0, 0}, {0, 1}});
        source.context.CopyTo(target.context, c.extra ? &extra.context : nullptr, {0, 0, 3, 2}, c.destination);
        const int rows = c.destination.bottom;
        EXPECT_EQ(target.colour.Picture(Legend).substr(0, 5 * rows), c.colour) << c.name;
        EXPECT_EQ(target.mask.Picture().substr(0, 5 * rows), c.mask) << c.name;
    }
    EXPECT_TRUE(host.errors.empty());
}

} // namespace
