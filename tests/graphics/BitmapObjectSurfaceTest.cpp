/*
 * Checks how a bitmap surface picks its pixel format, tracks what is dirty, and draws and copies
 * its pixels. A test makes a TestGraphicsHost first, which collects errors and supplies the
 * palette, then a view whose answers steer the choice between device bitmap and DIB, then the
 * surfaces. Fill paints through the canvas, and Locked reads the result back as raw bytes, so a
 * canvas has to be released before the pixels are locked. Views and parents are declared ahead of
 * the surfaces that point to them and so outlive them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "graphics/VRSBitmapObjectSurface.h"
#include "graphics/VRSPalette.h"
#include "graphics/VRSScreenDC.h"
#include "graphics/VRSSurfaceView.h"
#include "tests/support/TestBitmapDC.h"
#include "tests/support/TestGraphicsHost.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Red = RGB(255, 0, 0);
// Red at weight 254 over black, in either blend form.
constexpr COLORREF BlendedRed = RGB(253, 0, 0);
// White and black are not listed; the expected pictures show them as # and a dot.
const std::map<COLORREF, char> Legend = {{Red, 'R'}, {BlendedRed, 'r'}};

// Asked of the real screen, because a device bitmap is expected only where the view's depth equals
// it.
int32_t ScreenDepth() {
    const VRSScreenDC screen;
    return GetDeviceCaps(screen.Get(), BITSPIXEL);
}

// Answers the two questions that decide a surface's kind, so a test can pose as a view of another
// depth without changing the screen.
class TestView : public VRSSurfaceView {
public:
    TestView(int32_t depth, bool forceDIB = false) : depth(depth), forceDIB(forceDIB) {}
    bool ForceDIBSurfaces() const override { return forceDIB; }
    int32_t GetColorDepth() const override { return depth; }

private:
    int32_t depth;
    bool forceDIB;
};

// A bitmap surface whose content is never redrawn.
class Surface : public VRSBitmapObjectSurface {
public:
    Surface(const VRSRect& rect, bool withMask, bool forceDIB, VRSSurfaceView* view,
            VRSDrawingSurface* parent = nullptr)
        : VRSBitmapObjectSurface(rect, withMask, forceDIB, view, parent) {}
    void RedrawRect(const VRSRect&) override {}

    // Fills a rect (page coordinates) through the canvas, which makes the
    // mask opaque there.
    void Fill(const VRSRect& rect, COLORREF colour) {
        // Each GetCanvas is paired with a ReleaseCanvas, and the reference is not used after that.
        // PatBlt takes a width and a height, not the right and bottom edges.
        VRSDrawContext& canvas = *GetCanvas();
        canvas.SetBrush(colour);
        canvas.PatBlt(rect.left, rect.top, rect.GetWidth(), rect.GetHeight(), PATCOPY);
        ReleaseCanvas();
    }
};

// The pixels of a surface locked over a rect, unlocked when it goes.
class Locked {
public:
    // LockBits may change the rect it is given: a DIB asked for {11, 21, 13, 22} answers with its
    // full {10, 20, 16, 23}. The member is therefore what gets passed, and pixel offsets are
    // counted from it, not from the rect asked for.
    Locked(VRSDrawingSurface& surface, VRSRect asked) : surface(surface), rect(asked) {
        surface.LockBits(colour, mask, header, rect);
    }
    ~Locked() { surface.UnlockBits(false); }

    // Bytes of the colour pixel at (x, y), page coordinates: one at 8 bits,
    // blue, green, red at 24.
    std::vector<uint8_t> Bytes(int32_t x, int32_t y) const {
        // Works for depths of whole bytes: at 24 bits the pixel two columns in starts at byte 2 *
        // 24 / 8 = 6. The bytes are copied out, so they stay good after the unlock.
        const int32_t depth = header->biBitCount;
        const uint8_t* pixel = Row(colour, depth, y) + (x - rect.left) * depth / 8;
        return std::vector<uint8_t>(pixel, pixel + depth / 8);
    }
    bool Opaque(int32_t x, int32_t y) const {
        const int32_t column = x - rect.left;
        // The leftmost pixel is the highest bit of its byte: column 10 is in byte 1, shifted down
        // by 7 - 2 = 5. The shift binds tighter than the &.
        return Row(mask, 1, y)[column / 8] >> (7 - column % 8) & 1;
    }

    VRSDrawingSurface& surface;
    VRSRect rect;
    void* colour = nullptr;
    void* mask = nullptr;
    // Stays null if the lock gives nothing, so tests check the pointers before they read pixels in
    // a loop.
    BITMAPINFOHEADER* header = nullptr;

private:
    const uint8_t* Row(const void* bits, int32_t depth, int32_t y) const {
        // Rows are padded to four bytes: 6 pixels at 24 bits are 144 bits, (144 + 31) / 32 * 4 =
        // 20 bytes. The same sum gives 4 bytes for a one-bit mask row of that width.
        const int32_t stride = (rect.GetWidth() * depth + 31) / 32 * 4;
        return static_cast<const uint8_t*>(bits) + (y - rect.top) * stride;
    }
};

TEST(VRSBitmapObjectSurface, ChoosesDeviceBitmapsOnlyWhenTheViewMatchesTheScreen) {
    const int32_t screen = ScreenDepth();
    // A DIB is expected at 8 or 24 bits only: a 4-bit view goes up to 8, a 16-bit one to 24, and a
    // forced DIB has 24 even when the screen has 32. The last three rows presume a screen of
    // another depth than theirs.
    const struct Case {
        const char* name;
        int32_t viewDepth;
        bool viewForcesDIB;
        bool forceDIB;
        bool dib;
        int32_t depth;
    } cases[] = {
        {"the screen's depth", screen, false, false, false, screen},
        {"forced by the caller", screen, false, true, true, 24},
        {"forced by the view", screen, true, false, true, 24},
        {"an 8-bit view", 8, false, false, true, 8},
        {"a 4-bit view", 4, false, false, true, 8},
        {"a 16-bit view", 16, false, false, true, 24},
    };
    TestGraphicsHost host;
    for (const Case& c : cases) {
        TestView view(c.viewDepth, c.viewForcesDIB);
        const Surface surface({0, 0, 4, 2}, true, c.forceDIB, &view);
        EXPECT_EQ(surface.IsDIB(), c.dib) << c.name;
        EXPECT_EQ(surface.GetColorDepth(), c.depth) << c.name;
    }
    EXPECT_TRUE(host.errors.empty());
}

TEST(VRSBitmapObjectSurface, NewSurfaceIsBlackTransparentAndDirtyEverywhere) {
    const int32_t screen = ScreenDepth();
    const struct Case {
        const char* name;
        int32_t viewDepth;
        VRSRect lockedFor6x3At10x20;
    } cases[] = {
        // A device bitmap copies out only what was asked; a DIB hands out
        // its whole picture.
        {"a device bitmap", screen, {11, 21, 13, 22}},
        {"an 8-bit DIB", 8, {10, 20, 16, 23}},
        {"a 24-bit DIB", 16, {10, 20, 16, 23}},
    };
    TestGraphicsHost host;
    // The palette for the 8-bit case. Black is entry 0, so a zero byte means black at 8 bits as it
    // does at 24.
    const RGBQUAD colours[] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    VRSPalette palette(colours, 2);
    host.palette = &palette;
    for (const Case& c : cases) {
        TestView view(c.viewDepth);
        Surface parent({0, 0, 2, 2}, false, false, &view);
        Surface surface({10, 20, 16, 23}, true, false, &view, &parent);
        EXPECT_EQ(surface.GetDirtyRects(), (std::vector<VRSRect>{{10, 20, 16, 23}})) << c.name;
        // The parent takes on the new child's whole rect as dirty, uncut, though it lies outside
        // the parent's own 2 x 2.
        EXPECT_EQ(parent.GetDirtyRects(), (std::vector<VRSRect>{{0, 0, 2, 2}, {10, 20, 16, 23}})) << c.name;
        const Locked pixels(surface, {11, 21, 13, 22});
        ASSERT_TRUE(pixels.colour && pixels.mask) << c.name;
        EXPECT_EQ(pixels.rect, c.lockedFor6x3At10x20) << c.name;
        for (int32_t y = pixels.rect.top; y < pixels.rect.bottom; ++y)
            for (int32_t x = pixels.rect.left; x < pixels.rect.right; ++x) {
                // The expected length follows the header's depth, so one check serves pixels of
                // differing sizes.
                EXPECT_EQ(pixels.Bytes(x, y), std::vector<uint8_t>(pixels.header->biBitCount / 8, 0)) << c.name;
                EXPECT_FALSE(pixels.Opaque(x, y)) << c.name;
            }
    }
    EXPECT_TRUE(host.errors.empty());
}

TEST(VRSBitmapObjectSurface, InvertedRectsBecomeOnePixelAtTheirCorner) {
    // One inverted side is enough: {2, 3, 10, 1} has a good width of 8, yet its bottom lies above
    // its top, and the whole rect shrinks to the pixel at (2, 3).
    const struct Case {
        VRSRect given;
        VRSRect bounds;
    } cases[] = {
        {{0, 0, -1, -1}, {0, 0, 1, 1}},
        {{5, 5, -1, -1}, {5, 5, 6, 6}},
        {{2, 3, 10, 1}, {2, 3, 3, 4}},
        {{2, 3, 1, 10}, {2, 3, 3, 4}},
    };
    TestGraphicsHost host;
    TestView view(24);
    for (const Case& c : cases) {
        Surface made(c.given, false, true, &view);
        Surface moved({0, 0, 4, 4}, false, true, &view);
        // The same rule has to hold for a surface moved to the rect later as for one made with it.
        moved.SetBounds(c.given);
        for (Surface* surface : {&made, &moved}) {
            EXPECT_EQ(surface->GetBounds(), c.bounds);
            const Locked pixels(*surface, c.bounds);
            ASSERT_TRUE(pixels.header);
            EXPECT_EQ(pixels.header->biWidth, 1);
            // A negative height means rows stored from the top down, the order Locked::Row counts
            // on.
            EXPECT_EQ(pixels.header->biHeight, -1);
        }
    }
    EXPECT_TRUE(host.errors.empty());
}

TEST(VRSBitmapObjectSurface, SetBoundsKeepsThePictureOnlyForTheSameRect) {
    TestGraphicsHost host;
    TestView view(24);
    Surface surface({0, 0, 2, 1}, false, true, &view);
    surface.Fill({0, 0, 2, 1}, Red);
    // A new surface is dirty everywhere. Flushing empties the list, so anything found in it after
    // SetBounds was put there by SetBounds.
    surface.Flush();
    surface.SetBounds({0, 0, 2, 1});
    EXPECT_TRUE(surface.GetDirtyRects().empty());
    EXPECT_EQ(Locked(surface, {0, 0, 2, 1}).Bytes(1, 0), (std::vector<uint8_t>{0, 0, 255}));
    // One more column discards the whole picture: the pixel at (1, 0), red before and inside both
    // rects, reads black.
    surface.SetBounds({0, 0, 3, 1});
    EXPECT_EQ(surface.GetDirtyRects(), (std::vector<VRSRect>{{0, 0, 3, 1}}));
    EXPECT_EQ(Locked(surface, {0, 0, 3, 1}).Bytes(1, 0), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(VRSBitmapObjectSurface, DrawToCopiesAtTransparencyZeroAndBlendsOtherwise) {
    const struct Case {
        int32_t transparency;
        COLORREF target;
        const char* picture;
    } cases[] = {
        {0, White, "RR##\n"},
        {1, Black, "rr..\n"},
        {255, Black, "....\n"}, // weight 0 blends nothing
    };
    TestGraphicsHost host;
    for (bool forceDIB : {false, true}) {
        // The view matches the screen, so forceDIB alone decides which kind of surface is drawn.
        TestView view(ScreenDepth());
        Surface surface({10, 20, 14, 21}, true, forceDIB, &view);
        // Only the left two pixels are painted and so opaque. The right two keep their transparent
        // mask, which is why white shows through them at transparency 0.
        surface.Fill({10, 20, 12, 21}, Red);
        for (const Case& c : cases) {
            // A fresh target for each case, since blending onto an earlier result would change the
            // colours.
            TestBitmapDC target(TestBitmapDC::Colour, 4, 1, c.target);
            VRSDrawContext context(target.Get());
            surface.DrawTo({10, 20, 14, 21}, {0, 0, 4, 1}, nullptr, &context, c.transparency);
            EXPECT_EQ(target.Picture(Legend), c.picture) << c.transparency << (forceDIB ? " DIB" : " device");
        }
    }
    EXPECT_TRUE(host.errors.empty());
}

TEST(VRSBitmapObjectSurface, DrawToWithoutTargetDrawsIntoTheParentOrNowhere) {
    TestGraphicsHost host;
    TestView view(24);
    Surface parent({0, 0, 4, 1}, false, true, &view);
    Surface child({0, 0, 2, 1}, true, true, &view, &parent);
    Surface orphan({0, 0, 2, 1}, true, true, &view);
    // Without a target the child lands in its parent at the destination rect, pixels 1 and 2. The
    // orphan has neither target nor parent, and must draw nothing and report no error.
    for (Surface* surface : {&child, &orphan}) {
        surface->Fill({0, 0, 2, 1}, Red);
        surface->DrawTo({0, 0, 2, 1}, {1, 0, 3, 1}, nullptr, nullptr, 0);
    }
    const Locked pixels(parent, {0, 0, 4, 1});
    const std::vector<uint8_t> black{0, 0, 0}, red{0, 0, 255};
    EXPECT_EQ(pixels.Bytes(0, 0), black);
    EXPECT_EQ(pixels.Bytes(1, 0), red);
    EXPECT_EQ(pixels.Bytes(2, 0), red);
    EXPECT_EQ(pixels.Bytes(3, 0), black);
    EXPECT_TRUE(host.errors.empty());
}

// The depths the surfaces report, not the screen's, send a copy from deep
// pixels to 8-bit ones through the ditherer. Grey 8 between palette entries
// 0 and 16 dithers to 1, 0, 1, ... from the first pixel copied; rects that
// reach past a surface are cut to the part both surfaces hold.
TEST(VRSBitmapObjectSurface, CopyFromADeepSurfaceToAnEightBitOneDithers) {
    struct Case {
        const char* name;
        VRSRect source, destination;
        std::vector<uint8_t> row; // the target's, x from 10 to 15
    };
    // A cut on one side moves the other side along. In the last case the source loses 2 pixels and
    // the destination needs to lose only 1, so the larger cut counts for both: the copy starts at
    // 9 + 2 = 11 and its four pixels end at 14. Pixels not reached keep index 0.
    const Case cases[] = {
        {"the whole surface", {0, 0, 6, 1}, {10, 0, 16, 1}, {1, 0, 1, 0, 1, 0}},
        {"destination reaching left of the target", {0, 0, 6, 1}, {8, 0, 14, 1}, {1, 0, 1, 0, 0, 0}},
        {"source reaching left of the source", {-2, 0, 4, 1}, {10, 0, 16, 1}, {0, 0, 1, 0, 1, 0}},
        {"both cut at the left, each by its own amount", {-2, 0, 4, 1}, {9, 0, 15, 1}, {0, 1, 0, 1, 0, 0}},
    };
    TestGraphicsHost host;
    const RGBQUAD colours[] = {{0, 0, 0, 0}, {16, 16, 16, 0}};
    VRSPalette palette(colours, 2);
    host.palette = &palette;
    TestView deep(24), indexed(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface source({0, 0, 6, 1}, false, true, &deep);
        // Not forced to be a DIB: the view's 8 bits alone make it one.
        Surface target({10, 0, 16, 1}, false, false, &indexed);
        source.Fill({0, 0, 6, 1}, RGB(8, 8, 8));
        source.GetCanvas()->CopyTo(*target.GetCanvas(), nullptr, c.source, c.destination);
        source.ReleaseCanvas();
        target.ReleaseCanvas();
        const Locked pixels(target, {10, 0, 16, 1});
        std::vector<uint8_t> row;
        for (int32_t x = 10; x < 16; ++x)
            row.push_back(pixels.Bytes(x, 0)[0]);
        EXPECT_EQ(row, c.row);
    }
    EXPECT_TRUE(host.errors.empty());
}

TEST(VRSBitmapObjectSurface, ScrollRectLeavesTheWholeRectToRedraw) {
    TestGraphicsHost host;
    Surface surface({0, 0, 4, 4}, false, false, nullptr);
    VRSRect invalid;
    // Moving by one column would uncover a strip one pixel wide, but the whole rect comes back as
    // invalid. The surface has no view here.
    surface.ScrollRect({1, 1, 3, 4}, 1, 0, invalid);
    EXPECT_EQ(invalid, VRSRect(1, 1, 3, 4));
}

} // namespace
