#include "graphics/VRSObjectSurface.h"

void VRSObjectSurface::Invalidate(const VRSRect& rect) {
    VRSDrawingSurface::Invalidate(rect);
    InvalidateParent(rect);
}

void VRSObjectSurface::InvalidateAll() {
    VRSDrawingSurface::Invalidate(GetBounds());
    InvalidateParent(GetBounds());
}

// Virtual on the parent: a parent that is itself an object surface, or a
// screen buffer, passes the rect on again.
void VRSObjectSurface::InvalidateParent(const VRSRect& rect) {
    if (parent)
        parent->Invalidate(rect);
}
