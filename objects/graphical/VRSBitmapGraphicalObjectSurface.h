#pragma once
#include <cstdint>

#include "foundation/VRSRect.h"
#include "graphics/VRSBitmapObjectSurface.h"

class VRSGraphicalObject;
class VRSView;

// The off-screen surface of one page object, over the object's rect. It is
// drawn from the object's content, or, as the outer surface of an object
// that cannot draw at its view's depth, copied from an inner 24-bit surface.
// A surface that the object blits itself goes into its parent through the
// object, with its shadow and translucency, and invalidates the parent over
// the shadow too.
class VRSBitmapGraphicalObjectSurface : public VRSBitmapObjectSurface {
public:
    // Over the object's rect, its width and height each cut to twice the
    // parent's when longer, so that an object far larger than its page costs
    // no huge bitmap. A DIB when forced, when the view asks for DIBs or when the depth is not
    // the screen's; a mask when asked for or when the view asks for masks.
    VRSBitmapGraphicalObjectSurface(VRSGraphicalObject& object, bool withMask, bool forceDIB, VRSView& view,
                                    int32_t colourDepth, bool objectBlitsItself, VRSDrawingSurface* parent);

    void RedrawRect(const VRSRect& rect) override;
    void DrawTo(const VRSRect& source, const VRSRect& destination, VRSDrawContext* extraMask,
                VRSDrawContext* target, int32_t transparency) override;
    void InvalidateParent(const VRSRect& rect) override;
    // The bounds are cut as the constructor cuts them.
    void SetBounds(const VRSRect& rect) override;

    // The inner surface that this one is copied from.
    void SetSourceSurface(VRSBitmapObjectSurface* surface) { source = surface; }

private:
    static VRSRect Capped(const VRSRect& rect, const VRSDrawingSurface* parent);

    VRSGraphicalObject& object;
    bool objectBlitsItself;
    VRSBitmapObjectSurface* source = nullptr;
};
