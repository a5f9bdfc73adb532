#pragma once
#include <cstdint>

#include "graphics/VRSDrawingSurface.h"

// A surface that lies inside another one (an object's bitmap inside the page
// buffer, the page buffer inside the view) and is copied into it. Every
// invalidation is passed on to the parent, so that what changes here also
// reaches the screen. The parent must outlive the surface.
class VRSObjectSurface : public VRSDrawingSurface {
public:
    // The parent may be null.
    explicit VRSObjectSurface(VRSDrawingSurface* parent) : parent(parent) {}

    void Invalidate(const VRSRect& rect) override;
    void InvalidateAll() override;
    // Copies the source rect of the surface into the destination rect of the
    // target, through the extra mask when there is one; a transparency of 0
    // copies, others blend.
    virtual void DrawTo(const VRSRect& source, const VRSRect& destination, VRSDrawContext* extraMask,
                        VRSDrawContext* target, int32_t transparency) = 0;
    // The parent's invalidation alone.
    virtual void InvalidateParent(const VRSRect& rect);

    VRSDrawingSurface* GetParent() const { return parent; }

private:
    VRSDrawingSurface* parent;
};
