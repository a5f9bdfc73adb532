#pragma once
#include <memory>

#include "foundation/VRSRect.h"
#include "graphics/VRSBitmapObjectSurface.h"
#include "presentation/views/VRSViewBuffer.h"

class VRSDrawContext;
class VRSFX;
class VRSView;

// The off-screen image of the page a view shows. The page's objects are
// painted into it a dirty rect at a time, and the view copies it to the
// window. Its parent surface is the view, so whatever is invalidated here is
// invalidated in the view too, and the view's flush presents it. While a
// page transition runs in it, the transition draws what reaches the window.
class VRSScreenBuffer : public VRSBitmapObjectSurface, public VRSViewBuffer {
public:
    // A buffer over the page rect, without a mask, at the view's depth.
    VRSScreenBuffer(VRSView& owner, const VRSRect& pageRect, bool forceDIB);

    // The running transition goes first.
    ~VRSScreenBuffer() override;

    // True when no transition runs, or the one attached has finished.
    bool IsFXDone() override;
    void SetFX(std::unique_ptr<VRSFX> effect) override;
    VRSBitmapObjectSurface& GetImage() override { return *this; }
    // A finished transition is deleted; then every dirty rect is repainted.
    void Flush() override;
    // Both bases name these; the surface's do the work for both.
    void SetBounds(const VRSRect& rect) override { VRSBitmapObjectSurface::SetBounds(rect); }
    void BlitRect(const VRSRect& source, const VRSRect& destination, VRSDrawContext& target) override {
        VRSBitmapObjectSurface::BlitRect(source, destination, target);
    }
    // A running transition draws the rect; otherwise the buffer's rect is
    // copied into the canvas. A finished transition is deleted first.
    void PresentRect(VRSDrawContext& canvas, const VRSRect& rect) override;
    // Repaints what is dirty (a finished transition stays), then copies the source rect into the
    // destination rect of the target (the view's canvas when none), through
    // the extra mask when there is one.
    void BlitTo(const VRSRect& source, const VRSRect& destination, VRSDrawContext* extraMask,
                VRSDrawContext* target);
    // Paints the rect from the page's objects, starting at the front-most
    // object that covers it opaquely: those behind it would be hidden.
    void RedrawRect(const VRSRect& rect) override;

private:
    void DeleteFinishedFX();

    VRSView& owner;
    std::unique_ptr<VRSFX> fx;
};
