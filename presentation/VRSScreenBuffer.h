#pragma once
#include "foundation/VRSRect.h"
#include "graphics/VRSBitmapObjectSurface.h"
#include "presentation/VRSViewBuffer.h"

class VRSDrawContext;
class VRSView;

// The off-screen image of the page a view shows. The page's objects are
// painted into it a dirty rect at a time, and the view copies it to the
// window. Its parent surface is the view, so whatever is invalidated here is
// invalidated in the view too, and the view's flush presents it.
class VRSScreenBuffer : public VRSBitmapObjectSurface, public VRSViewBuffer {
public:
    // A buffer over the page rect, without a mask, at the view's depth.
    VRSScreenBuffer(VRSView& owner, const VRSRect& pageRect, bool forceDIB);

    // No page transition runs in the buffer: the page is copied as it is.
    bool IsFXDone() override { return true; }
    // Both bases name these; the surface's do the work for both.
    void Flush() override { VRSBitmapObjectSurface::Flush(); }
    void SetBounds(const VRSRect& rect) override { VRSBitmapObjectSurface::SetBounds(rect); }
    void BlitRect(const VRSRect& source, const VRSRect& destination, VRSDrawContext& target) override {
        VRSBitmapObjectSurface::BlitRect(source, destination, target);
    }
    // The place where a running page transition would take the rect over.
    void PresentRect(VRSDrawContext& canvas, const VRSRect& rect) override;
    // Repaints what is dirty, then copies the source rect into the
    // destination rect of the target (the view's canvas when none), through
    // the extra mask when there is one.
    void BlitTo(const VRSRect& source, const VRSRect& destination, VRSDrawContext* extraMask,
                VRSDrawContext* target);
    // Paints the rect from the page's objects, starting at the front-most
    // object that covers it opaquely: those behind it would be hidden.
    void RedrawRect(const VRSRect& rect) override;

private:
    VRSView& owner;
};
