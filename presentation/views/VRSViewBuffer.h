#pragma once
#include <memory>

#include "foundation/VRSRect.h"

class VRSBitmapObjectSurface;
class VRSDrawContext;
class VRSFX;

// The off-screen image of the page that a view presents: the page's objects
// draw into it, the view copies it to the window, and a page transition runs
// in it. The screen buffer implements it.
class VRSViewBuffer {
public:
    VRSViewBuffer() = default;
    VRSViewBuffer(const VRSViewBuffer&) = delete;
    VRSViewBuffer& operator=(const VRSViewBuffer&) = delete;
    virtual ~VRSViewBuffer() = default;

    // False while a page transition runs in the buffer.
    virtual bool IsFXDone() = 0;
    // The page transition that draws what the window shows from now on;
    // the one running before is deleted, finished or not. None ends it.
    virtual void SetFX(std::unique_ptr<VRSFX> effect) = 0;
    // The page image as a surface: what a page transition goes to.
    virtual VRSBitmapObjectSurface& GetImage() = 0;
    // Redraws what changed in the page image.
    virtual void Flush() = 0;
    // The page rectangle, in page coordinates.
    virtual void SetBounds(const VRSRect& rect) = 0;
    // Copies the rect of the page image to the same rect of the canvas (or
    // lets a running transition draw it).
    virtual void PresentRect(VRSDrawContext& canvas, const VRSRect& rect) = 0;
    // Copies the source rect of the page image, as it is now, to the
    // destination rect of the target: nothing is redrawn first.
    virtual void BlitRect(const VRSRect& source, const VRSRect& destination, VRSDrawContext& target) = 0;
};
