#include "presentation/effects/VRSKeptStretch.h"

#include <windows.h>

#include "graphics/VRSBitmapObjectSurface.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSPixelKernels.h"

namespace {

// A rect with pixels, all inside the bounds.
bool Within(const VRSRect& rect, const VRSRect& bounds) {
    VRSRect inside;
    return inside.Intersect(rect, bounds) && inside == rect;
}

} // namespace

bool VRSKeptStretch::Draw(VRSBitmapObjectSurface& image, const VRSRect& source, const VRSRect& destination,
                          const VRSRect& area) {
    if (!Prepare(image, source, destination, area))
        return false;
    Take(image, source);
    Stretch(source, destination);
    Present(destination);
    return true;
}

// On screens of 24 and 32 bits every pixel goes into the 32-bit pictures and
// back as it is; the platform's stretch, too, works in the screen's form.
bool VRSKeptStretch::Prepare(VRSBitmapObjectSurface& image, const VRSRect& source, const VRSRect& destination,
                             const VRSRect& area) {
    VRSDrawingSurface* parent = image.GetParent();
    target = parent ? parent->GetCanvas() : nullptr;
    const bool stretches = source.GetWidth() != destination.GetWidth() || source.GetHeight() != destination.GetHeight();
    return target && !target->GetMaskDC() && target->GetDeviceCaps(BITSPIXEL) >= 24 && !image.HasMask() &&
           stretches && Within(source, image.GetBounds()) && Within(destination, area) &&
           taken.Fit(image.GetBounds(), 32) && stretched.Fit(area, 32);
}

void VRSKeptStretch::Take(VRSBitmapObjectSurface& image, const VRSRect& source) {
    image.DrawTo(source, source, nullptr, &taken.GetCanvas(), 0);
    GdiFlush();
}

void VRSKeptStretch::Stretch(const VRSRect& source, const VRSRect& destination) {
    VRSStretchBlock32(taken.Block(source), stretched.Block(destination));
}

void VRSKeptStretch::Present(const VRSRect& destination) {
    stretched.GetCanvas().CopyTo(*target, nullptr, destination, destination);
}
