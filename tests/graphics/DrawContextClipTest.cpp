/*
 * Checks how a drawing context's clip behaves when it is narrowed, removed, seen from another
 * origin and put back by a scope object. The tests set an origin and clips in logical coordinates,
 * compare the reported clip rect, then paint far past the surface and read back which pixels
 * changed. Drawing goes to a colour bitmap and a mask at once, so the shared surface struct
 * compares the two pictures before handing one to the test. In the scope tests, leaving the inner
 * block restores the state, and the checks follow.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/VRSClipScope.h"
#include "graphics/VRSDrawContext.h"
#include "tests/support/TestBitmapDC.h"

namespace {

constexpr COLORREF Blue = RGB(0, 0, 255);
// GetClipRect answers this when there is no clip. A clip that lets nothing through is reported as
// (0, 0, 0, 0) instead, so the two extremes stay apart.
constexpr VRSRect Unclipped(0, 0, -1, -1);

// A colour surface and its mask, 8 x 6, with a drawing context over both.
struct ClippedSurface {
    ClippedSurface() { context.SetMaskDC(mask.Get()); }

    // Paints everything blue and opaque, as far as the clip lets it, and
    // answers the mask's picture after checking that the colour one matches.
    std::string PaintAll() {
        context.SetPen(Blue);
        context.SetBrush(Blue);
        // With the origins used here the rectangle reaches past the surface on every side, so what
        // stays unpainted was held back by the clip. At the origin (10, 20), for example, it
        // covers device x from -110 to 90.
        context.Rectangle({-100, -100, 100, 100});
        const std::string painted = mask.Picture();
        std::string expectedColour = painted;
        for (char& pixel : expectedColour)
            if (pixel == '#')
                pixel = 'B';
        EXPECT_EQ(colour.Picture({{Blue, 'B'}}), expectedColour) << "the colour is clipped as the mask is";
        return painted;
    }

    // The bitmaps are declared before the context, so they exist when it takes their device
    // contexts and outlive it on destruction.
    TestBitmapDC colour{TestBitmapDC::Colour, 8, 6};
    TestBitmapDC mask{TestBitmapDC::Mask, 8, 6};
    VRSDrawContext context{colour.Get()};
};

const char* const AllPainted = "########\n########\n########\n########\n########\n########\n";
const char* const NothingPainted = "........\n........\n........\n........\n........\n........\n";

// The device rect (3, 1, 5, 4).
const char* const Intersection = "........\n"
                                 "...##...\n"
                                 "...##...\n"
                                 "...##...\n"
                                 "........\n"
                                 "........\n";

// The clip (-7, 1, -1, 4) at the origin (-8, 0).
const char* const LeftOfOrigin = "........\n"
                                 ".######.\n"
                                 ".######.\n"
                                 ".######.\n"
                                 "........\n"
                                 "........\n";

struct ClipCase {
    const char* name;
    POINT origin;
    std::vector<VRSRect> clips;
    VRSRect clipRect;
    const char* painted;
};

TEST(VRSDrawContext, SetClipRectOnlyNarrowsUntilRemoved) {
    // In the case with an origin, the two rects meet in (13, 21, 15, 24); less the origin (10, 20)
    // that is the device rect (3, 1, 5, 4). A right edge of -1 is not enough to remove a clip: (0,
    // 0, -1, -1) does, while (-7, 1, -1, 4) is an ordinary rect at the origin (-8, 0) and covers
    // device columns 1 to 6.
    const ClipCase cases[] = {
        {"unclipped", {0, 0}, {}, Unclipped, AllPainted},
        {"one rect", {0, 0}, {{1, 1, 5, 4}}, {1, 1, 5, 4},
         "........\n"
         ".####...\n"
         ".####...\n"
         ".####...\n"
         "........\n"
         "........\n"},
        {"overlapping rects clip to their intersection", {0, 0}, {{1, 1, 5, 4}, {3, 0, 8, 6}}, {3, 1, 5, 4},
         Intersection},
        {"disjoint rects clip everything", {0, 0}, {{0, 0, 2, 2}, {4, 4, 6, 6}}, {0, 0, 0, 0}, NothingPainted},
        {"a wider rect does not widen the clip", {0, 0}, {{2, 2, 4, 3}, {0, 0, 8, 6}}, {2, 2, 4, 3},
         "........\n"
         "........\n"
         "..##....\n"
         "........\n"
         "........\n"
         "........\n"},
        {"right -1 removes the clip", {0, 0}, {{1, 1, 5, 4}, {0, 0, -1, -1}}, Unclipped, AllPainted},
        {"logical rects with an origin", {10, 20}, {{11, 21, 15, 24}, {13, 20, 20, 30}}, {13, 21, 15, 24},
         Intersection},
        {"a clip ending at -1 left of the origin clips", {-8, 0}, {{-7, 1, -1, 4}}, {-7, 1, -1, 4}, LeftOfOrigin},
        {"an inverted rect clips everything", {0, 0}, {{5, 4, 2, 1}}, {0, 0, 0, 0}, NothingPainted},
    };
    for (const ClipCase& test : cases) {
        SCOPED_TRACE(test.name);
        ClippedSurface surface;
        surface.context.SetOrigin(test.origin.x, test.origin.y);
        for (const VRSRect& clip : test.clips)
            surface.context.SetClipRect(clip);
        EXPECT_EQ(surface.context.GetClipRect(), test.clipRect);
        EXPECT_EQ(surface.PaintAll(), test.painted);
    }
}

TEST(VRSDrawContext, RemoveClipLetsEverythingBeDrawnAgain) {
    ClippedSurface surface;
    surface.context.SetClipRect({0, 0, 2, 2});
    surface.context.SetClipRect({4, 4, 6, 6});
    surface.context.RemoveClip();
    EXPECT_EQ(surface.context.GetClipRect(), Unclipped);
    EXPECT_EQ(surface.PaintAll(), AllPainted);
}

// A mask that holds only a part of the surface takes what falls on that
// part, clipped as the colour is; its viewport is put back at the end.
TEST(VRSDrawContext, AMaskOfPartOfTheSurfaceIsDrawnAndClippedInPlace) {
    TestBitmapDC colour{TestBitmapDC::Colour, 8, 6};
    TestBitmapDC mask{TestBitmapDC::Mask, 4, 3};
    {
        VRSDrawContext context{colour.Get()};
        context.SetOrigin(10, 20);
        // The point says where the mask's top left pixel lies on the surface, so the mask holds
        // device columns 3 to 6 and rows 2 to 4. The clip is the device rect (1, 1, 5, 4); the two
        // overlap in columns 3 and 4 and rows 2 and 3, which are the mask's first two columns and
        // rows.
        context.SetMaskDC(mask.Get(), POINT{3, 2});
        context.SetClipRect({11, 21, 15, 24});
        context.SetPen(Blue);
        context.SetBrush(Blue);
        context.Rectangle({0, 0, 100, 100});
    }
    EXPECT_EQ(colour.Picture({{Blue, 'B'}}), "........\n"
                                              ".BBBB...\n"
                                              ".BBBB...\n"
                                              ".BBBB...\n"
                                              "........\n"
                                              "........\n");
    EXPECT_EQ(mask.Picture(), "##..\n"
                              "##..\n"
                              "....\n");
    // The start value differs from the expected origin, so a call that fails to fill it in cannot
    // pass.
    POINT viewport{-1, -1};
    GetViewportOrgEx(mask.Get(), &viewport);
    EXPECT_TRUE(viewport.x == 0 && viewport.y == 0);
}

struct ScopeCase {
    const char* name;
    std::function<void(VRSDrawContext&)> setUp;
    const char* painted;
};

// Inside the scope the origin moves, the clip goes and a new one is set.
TEST(VRSDrawContext, ClipScopePutsBackOriginAndClipExactly) {
    const ScopeCase cases[] = {
        {"unclipped", [](VRSDrawContext&) {}, AllPainted},
        {"clipped with an origin",
         [](VRSDrawContext& c) {
             c.SetOrigin(1, 1);
             c.SetClipRect({2, 2, 7, 6});
         },
         "........\n"
         ".#####..\n"
         ".#####..\n"
         ".#####..\n"
         ".#####..\n"
         "........\n"},
        {"everything clipped",
         [](VRSDrawContext& c) {
             c.SetOrigin(2, 3);
             c.SetClipRect({2, 3, 4, 5});
             // At the origin (2, 3) the two rects are the device rects (0, 0, 2, 2) and (3, 3, 6,
             // 5), which do not meet. The scope has to bring back this empty clip as empty, not as
             // no clip.
             c.SetClipRect({5, 6, 8, 8});
         },
         NothingPainted},
        {"a clip ending at -1",
         [](VRSDrawContext& c) {
             c.SetOrigin(-8, 0);
             c.SetClipRect({-7, 1, -1, 4});
         }, LeftOfOrigin},
    };
    for (const ScopeCase& test : cases) {
        SCOPED_TRACE(test.name);
        ClippedSurface surface;
        test.setUp(surface.context);
        const POINT origin = surface.context.GetOrigin();
        const VRSRect clip = surface.context.GetClipRect();
        {
            VRSClipScope scope(surface.context);
            surface.context.SetOrigin(5, -5);
            surface.context.RemoveClip();
            surface.context.SetClipRect({6, -4, 7, -3});
        }
        EXPECT_TRUE(surface.context.GetOrigin().x == origin.x && surface.context.GetOrigin().y == origin.y);
        EXPECT_EQ(surface.context.GetClipRect(), clip);
        EXPECT_EQ(surface.PaintAll(), test.painted);
    }
}

TEST(VRSDrawContext, NestedClipScopesUnwindOneLevelAtATime) {
    ClippedSurface surface;
    VRSDrawContext& context = surface.context;
    context.SetOrigin(1, 1);
    context.SetClipRect({2, 2, 7, 6});
    {
        VRSClipScope outer(context);
        context.SetOrigin(-2, 0);
        context.SetClipRect({0, 2, 3, 4});
        EXPECT_EQ(context.GetClipRect(), VRSRect(0, 2, 3, 4));
        {
            VRSClipScope inner(context);
            context.SetOrigin(0, 0);
            context.SetClipRect({4, 0, 8, 8});
            // The outer clip is the device rect (2, 2, 5, 4), which reads the same at the origin
            // (0, 0). Cut with (4, 0, 8, 8) it leaves (4, 2, 5, 4): moving the origin does not
            // move the clip over the pixels, and an inner scope starts from the clip it finds.
            EXPECT_EQ(context.GetClipRect(), VRSRect(4, 2, 5, 4));
        }
        EXPECT_EQ(context.GetClipRect(), VRSRect(0, 2, 3, 4));
        EXPECT_EQ(context.GetOrigin().x, -2);
    }
    EXPECT_EQ(context.GetClipRect(), VRSRect(2, 2, 7, 6));
    EXPECT_TRUE(context.GetOrigin().x == 1 && context.GetOrigin().y == 1);
}

} // namespace
