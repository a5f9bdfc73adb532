#pragma once
#include <cstdint>
#include <vector>

#include <windows.h>

#include "foundation/VRSRect.h"

class VRSDrawContext;

// Anything that pages and page objects are drawn onto and that can be
// redrawn a rectangle at a time: a view, its screen buffer, an object's own
// bitmap. It collects the rectangles that need redrawing and, when flushed,
// has the concrete surface redraw each of them.
class VRSDrawingSurface {
public:
    VRSDrawingSurface() = default;
    VRSDrawingSurface(const VRSDrawingSurface&) = delete;
    VRSDrawingSurface& operator=(const VRSDrawingSurface&) = delete;
    virtual ~VRSDrawingSurface() = default;

    // Grows the first dirty rect that the rect overlaps (touching is not
    // overlapping) to take it in, or adds the rect at the end. Only one rect
    // grows, even if it comes to overlap later ones: repeated invalidation of
    // one area keeps the list short without sorting it.
    virtual void Invalidate(const VRSRect& rect);
    virtual void InvalidateAll();
    // Redraws each dirty rect that meets the bounds, whole, in the order they
    // came; those outside are dropped. Rects invalidated while redrawing wait
    // for the next flush.
    virtual void Flush();
    virtual POINT GetOrigin() const;
    // Moves the bounds' top-left corner to (x, y), keeping their size; the
    // notification is for surfaces that tell others of the move.
    virtual void MoveTo(int32_t x, int32_t y, bool notify);
    virtual void SetBounds(const VRSRect& rect);

    // The drawing context that draws on the surface; null when it has none.
    virtual VRSDrawContext* GetCanvas() = 0;
    // Direct access to the pixels of a rect. The rect may come back changed:
    // callers address pixels relative to the rect returned.
    virtual void LockBits(void*& colourBits, void*& maskBits, BITMAPINFOHEADER*& header, VRSRect& rect) = 0;
    // The mask alone; a surface without a mask gives nothing.
    virtual void LockMaskBits(void*& maskBits, BITMAPINFOHEADER*& header, VRSRect& rect);
    virtual void UnlockBits(bool writeBack) = 0;
    // Bits per pixel.
    virtual int32_t GetColorDepth() const = 0;
    // Scrolls the pixels of the rect by (dx, dy); the invalid rect is what
    // the caller must redraw.
    virtual void ScrollRect(const VRSRect& rect, int32_t dx, int32_t dy, VRSRect& invalid) = 0;
    // Draws the content of the rect anew.
    virtual void RedrawRect(const VRSRect& rect) = 0;

    // In the coordinates of the page, or of the parent surface; inverted
    // (0, 0, -1, -1) until set.
    const VRSRect& GetBounds() const { return bounds; }
    const std::vector<VRSRect>& GetDirtyRects() const { return dirty; }

private:
    std::vector<VRSRect> dirty;
    VRSRect bounds{0, 0, -1, -1};
};
