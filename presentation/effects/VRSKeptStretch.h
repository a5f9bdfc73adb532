#pragma once
#include "foundation/VRSRect.h"
#include "presentation/effects/VRSKeptPicture.h"

class VRSBitmapObjectSurface;
class VRSDrawContext;

// A rect of an image stretched onto a rect of its parent's canvas through
// two off-screen 32-bit pictures kept from call to call: the rect copied
// into the one, stretched into the other by the pixel kernel, which takes
// the very pixels the platform's stretch takes, and that copied to the
// canvas. The platform's stretch makes a bitmap of the destination's size
// at every call and mixes each pixel through its raster operation, which
// costs a transition step several copies of the frame.
class VRSKeptStretch {
public:
    // Draws the image's source rect onto the destination rect, which lies in
    // the area of its parent's canvas that the second picture keeps; the
    // first keeps the image's bounds. False, with nothing drawn, where this
    // would not give the platform's picture or would cost more: onto targets
    // that could not take every colour of the pictures as it is, through a
    // mask, with rects outside the pictures, or when nothing stretches.
    bool Draw(VRSBitmapObjectSurface& image, const VRSRect& source, const VRSRect& destination,
              const VRSRect& area);

    // The phases of Draw, in turn, each after a successful Prepare with the
    // same image and rects.
    bool Prepare(VRSBitmapObjectSurface& image, const VRSRect& source, const VRSRect& destination,
                 const VRSRect& area);
    void Take(VRSBitmapObjectSurface& image, const VRSRect& source);
    void Stretch(const VRSRect& source, const VRSRect& destination);
    void Present(VRSBitmapObjectSurface& image, const VRSRect& destination);

private:
    VRSKeptPicture taken;
    VRSKeptPicture stretched;
};
