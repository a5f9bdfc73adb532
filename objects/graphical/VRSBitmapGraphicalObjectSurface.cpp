/*
 * Fills an object's off-screen bitmap and passes it on to the surface around it. RedrawRect brings
 * the bitmap up to date, and DrawTo copies it out, through the base class or through the object's
 * own BlitSurface. The flag that picks the object's blit also widens the area InvalidateParent
 * reports, because that blit paints the shadow too. Bounds go through Capped both on construction
 * and in SetBounds.
 */
#include "objects/graphical/VRSBitmapGraphicalObjectSurface.h"

#include <algorithm>

#include "graphics/VRSDrawContext.h"
#include "objects/graphical/VRSGraphicalObject.h"
#include "presentation/views/VRSView.h"

VRSBitmapGraphicalObjectSurface::VRSBitmapGraphicalObjectSurface(VRSGraphicalObject& object, bool withMask,
                                                                 bool forceDIB, VRSView& view, int32_t colourDepth,
                                                                 bool objectBlitsItself, VRSDrawingSurface* parent)
    : VRSBitmapObjectSurface(Capped(object.GetRect(), parent), parent), object(object),
      objectBlitsItself(objectBlitsItself) {
    CreateBitmapsAtDepth(&view, forceDIB, withMask || view.ForceMaskSurfaces(), colourDepth);
}

// Left and top stay, so only the right and bottom edges move in: under a parent 800 wide, an
// object 5000 wide at left 100 ends at 1700. Static, because the constructor calls it for the base
// class's argument, before the base exists.
VRSRect VRSBitmapGraphicalObjectSurface::Capped(const VRSRect& rect, const VRSDrawingSurface* parent) {
    if (!parent)
        return rect;
    const VRSRect& outer = parent->GetBounds();
    VRSRect capped = rect;
    capped.right = capped.left + std::min(rect.GetWidth(), 2 * outer.GetWidth());
    capped.bottom = capped.top + std::min(rect.GetHeight(), 2 * outer.GetHeight());
    return capped;
}

void VRSBitmapGraphicalObjectSurface::SetBounds(const VRSRect& rect) {
    VRSBitmapObjectSurface::SetBounds(Capped(rect, GetParent()));
}

// Drawing operations make the mask opaque where they paint, so the mask is
// cleared first to take the shape of what is drawn now.
void VRSBitmapGraphicalObjectSurface::RedrawRect(const VRSRect& rect) {
    if (source)
        source->Flush();
    VRSDrawContext& canvas = *GetCanvas();
    canvas.ClearMask(rect);
    // One rect serves as source and destination, so the two surfaces must share the same
    // coordinates.
    if (source)
        source->DrawTo(rect, rect, nullptr, &canvas, 0);
    else
        object.DrawContent(rect, canvas);
}

void VRSBitmapGraphicalObjectSurface::DrawTo(const VRSRect& sourceRect, const VRSRect& destination,
                                             VRSDrawContext* extraMask, VRSDrawContext* target,
                                             int32_t transparency) {
    if (!objectBlitsItself) {
        VRSBitmapObjectSurface::DrawTo(sourceRect, destination, extraMask, target, transparency);
        return;
    }
    // Without a target the parent's canvas is used; with neither, nothing is drawn.
    if (!target && GetParent())
        target = GetParent()->GetCanvas();
    if (target)
        object.BlitSurface(sourceRect, destination, *this, *target, extraMask, transparency);
}

void VRSBitmapGraphicalObjectSurface::InvalidateParent(const VRSRect& rect) {
    if (!GetParent())
        return;
    VRSRect grown = rect;
    if (objectBlitsItself)
        object.AddShadowMargin(grown);
    GetParent()->Invalidate(grown);
}
