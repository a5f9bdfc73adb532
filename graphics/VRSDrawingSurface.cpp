#include "graphics/VRSDrawingSurface.h"

#include <utility>

void VRSDrawingSurface::Invalidate(const VRSRect& rect) {
    for (VRSRect& dirtyRect : dirty) {
        VRSRect common;
        if (common.Intersect(dirtyRect, rect)) {
            dirtyRect.Union(dirtyRect, rect);
            return;
        }
    }
    dirty.push_back(rect);
}

void VRSDrawingSurface::InvalidateAll() {
    VRSDrawingSurface::Invalidate(bounds);
}

void VRSDrawingSurface::Flush() {
    // Redrawing may invalidate this surface again (objects drawing, nested
    // flushes): the list is taken first, so that those rects are kept.
    const std::vector<VRSRect> pending = std::exchange(dirty, {});
    for (const VRSRect& rect : pending) {
        VRSRect common;
        if (common.Intersect(rect, bounds))
            RedrawRect(rect);
    }
}

POINT VRSDrawingSurface::GetOrigin() const {
    return {bounds.left, bounds.top};
}

void VRSDrawingSurface::MoveTo(int32_t x, int32_t y, bool) {
    bounds.AddPoint(x - bounds.left, y - bounds.top);
}

void VRSDrawingSurface::SetBounds(const VRSRect& rect) {
    bounds = rect;
}

void VRSDrawingSurface::LockMaskBits(void*& maskBits, BITMAPINFOHEADER*& header, VRSRect&) {
    maskBits = nullptr;
    header = nullptr;
}
