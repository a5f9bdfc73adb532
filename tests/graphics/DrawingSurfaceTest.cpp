#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "graphics/VRSObjectSurface.h"

namespace {

using Rects = std::vector<VRSRect>;

// An object surface that draws nothing and records what it is asked to
// redraw; a hook may run inside each redraw. With no parent it behaves as a
// plain drawing surface.
class RecordingSurface : public VRSObjectSurface {
public:
    explicit RecordingSurface(VRSDrawingSurface* parent = nullptr, VRSRect bounds = {0, 0, 100, 100})
        : VRSObjectSurface(parent) {
        SetBounds(bounds);
    }

    VRSDrawContext* GetCanvas() override { return nullptr; }
    void LockBits(void*&, void*&, BITMAPINFOHEADER*&, VRSRect&) override {}
    void UnlockBits(bool) override {}
    int32_t GetColorDepth() const override { return 24; }
    void ScrollRect(const VRSRect&, int32_t, int32_t, VRSRect&) override {}
    void RedrawRect(const VRSRect& rect) override {
        redrawn.push_back(rect);
        if (onRedraw)
            onRedraw(rect);
    }
    void DrawTo(const VRSRect&, const VRSRect&, VRSDrawContext*, VRSDrawContext*, int32_t) override {}

    Rects redrawn;
    std::function<void(const VRSRect&)> onRedraw;
};

TEST(VRSDrawingSurface, InvalidateGrowsTheFirstOverlappingRectOnly) {
    const struct Case {
        const char* name;
        Rects invalidated;
        Rects dirty;
    } cases[] = {
        {"touching rects stay two", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 10, 10}, {10, 0, 20, 10}}},
        {"only the first overlapped grows",
         {{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 0, 25, 10}},
         {{0, 0, 25, 10}, {20, 0, 30, 10}}},
        {"an overlap of the second grows the second",
         {{0, 0, 10, 10}, {20, 0, 30, 10}, {25, 5, 40, 20}},
         {{0, 0, 10, 10}, {20, 0, 40, 20}}},
        {"a rect inside changes nothing", {{0, 0, 10, 10}, {2, 2, 4, 4}}, {{0, 0, 10, 10}}},
    };
    for (const Case& c : cases) {
        RecordingSurface surface;
        for (const VRSRect& rect : c.invalidated)
            surface.Invalidate(rect);
        EXPECT_EQ(surface.GetDirtyRects(), c.dirty) << c.name;
    }
}

TEST(VRSDrawingSurface, FlushRedrawsWholeRectsThatMeetTheBoundsInOrderAndDropsTheRest) {
    RecordingSurface surface(nullptr, {10, 10, 30, 20});
    const Rects invalidated = {{25, 15, 40, 30}, {0, 0, 5, 5}, {30, 0, 40, 10}, {12, 12, 14, 14}};
    for (const VRSRect& rect : invalidated)
        surface.Invalidate(rect);
    surface.Flush();
    // The first is handed on whole, not cut to the bounds; the second lies
    // outside and the third only touches them at a corner.
    EXPECT_EQ(surface.redrawn, (Rects{{25, 15, 40, 30}, {12, 12, 14, 14}}));
    EXPECT_TRUE(surface.GetDirtyRects().empty());
    surface.Flush();
    EXPECT_EQ(surface.redrawn.size(), 2u);
}

TEST(VRSDrawingSurface, RectsInvalidatedWhileRedrawingWaitForTheNextFlush) {
    RecordingSurface surface;
    surface.onRedraw = [&](const VRSRect& rect) {
        if (rect == VRSRect(0, 0, 10, 10))
            surface.Invalidate({50, 50, 60, 60});
    };
    surface.Invalidate({0, 0, 10, 10});
    surface.Invalidate({20, 20, 30, 30});
    surface.Flush();
    EXPECT_EQ(surface.redrawn, (Rects{{0, 0, 10, 10}, {20, 20, 30, 30}}));
    EXPECT_EQ(surface.GetDirtyRects(), (Rects{{50, 50, 60, 60}}));
    surface.Flush();
    EXPECT_EQ(surface.redrawn.back(), VRSRect(50, 50, 60, 60));
}

TEST(VRSDrawingSurface, BoundsMoveAndInvalidateAll) {
    RecordingSurface surface(nullptr, {10, 10, 30, 20});
    surface.MoveTo(5, 7, false);
    EXPECT_EQ(surface.GetBounds(), VRSRect(5, 7, 25, 17));
    EXPECT_EQ(surface.GetOrigin().x, 5);
    EXPECT_EQ(surface.GetOrigin().y, 7);
    surface.InvalidateAll();
    EXPECT_EQ(surface.GetDirtyRects(), (Rects{{5, 7, 25, 17}}));
}

TEST(VRSObjectSurface, InvalidationReachesEveryAncestor) {
    RecordingSurface view;
    RecordingSurface buffer(&view);
    RecordingSurface object(&buffer, {10, 10, 20, 20});
    object.Invalidate({1, 2, 3, 4});
    object.InvalidateAll();
    object.InvalidateParent({40, 40, 50, 50});
    const Rects mine = {{1, 2, 3, 4}, {10, 10, 20, 20}};
    const Rects passedOn = {{1, 2, 3, 4}, {10, 10, 20, 20}, {40, 40, 50, 50}};
    EXPECT_EQ(object.GetDirtyRects(), mine);
    EXPECT_EQ(buffer.GetDirtyRects(), passedOn);
    EXPECT_EQ(view.GetDirtyRects(), passedOn);
}

} // namespace
