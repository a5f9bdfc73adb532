/*
 * Stretches part of an image onto its parent's canvas by way of two kept 32-bit pictures. Prepare
 * decides whether this route applies and sizes both pictures; Take copies the source rect into the
 * first, Stretch scales it into the second, and Present copies the result to the canvas. Only
 * Present touches the parent's canvas, so a refusal by Prepare leaves it as it was.
 */
#include "presentation/effects/VRSKeptStretch.h"

#include <windows.h>

#include "graphics/VRSBitmapObjectSurface.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSPixelKernels.h"

namespace {

// The parent's canvas, which the stretched rect is copied onto.
VRSDrawContext* TargetOf(VRSBitmapObjectSurface& image) {
    VRSDrawingSurface* parent = image.GetParent();
    return parent ? parent->GetCanvas() : nullptr;
}

} // namespace

bool VRSKeptStretch::Draw(VRSBitmapObjectSurface& image, const VRSRect& source, const VRSRect& destination,
                          const VRSRect& area) {
    if (!Prepare(image, source, destination, area))
        return false;
    Take(image, source);
    Stretch(source, destination);
    Present(image, destination);
    return true;
}

// Targets of 24 or 32 bits take every pixel of the 32-bit pictures as it is;
// the platform's stretch, too, works in the target's form.
bool VRSKeptStretch::Prepare(VRSBitmapObjectSurface& image, const VRSRect& source, const VRSRect& destination,
                             const VRSRect& area) {
    const VRSDrawContext* target = TargetOf(image);
    const bool stretches = source.GetWidth() != destination.GetWidth() || source.GetHeight() != destination.GetHeight();
    // The Fit calls come last, so no bitmap is made for a case the cheaper tests turn down. The
    // pictures take the size of the whole bounds and area, so a source or destination that changes
    // from step to step does not remake them, and the Contains tests keep the blocks inside their
    // pixels.
    return target && !target->GetMaskDC() && target->GetDeviceCaps(BITSPIXEL) >= 24 && !image.HasMask() &&
           stretches && image.GetBounds().Contains(source) && area.Contains(destination) &&
           taken.Fit(image.GetBounds(), 32) && stretched.Fit(area, 32);
}

void VRSKeptStretch::Take(VRSBitmapObjectSurface& image, const VRSRect& source) {
    image.DrawTo(source, source, nullptr, &taken.GetCanvas(), 0);
    // GDI may still hold the drawing in its batch, and Stretch reads the pixels straight from
    // memory.
    GdiFlush();
}

void VRSKeptStretch::Stretch(const VRSRect& source, const VRSRect& destination) {
    VRSStretchBlock32(taken.Block(source), stretched.Block(destination));
}

void VRSKeptStretch::Present(VRSBitmapObjectSurface& image, const VRSRect& destination) {
    stretched.GetCanvas().CopyTo(*TargetOf(image), nullptr, destination, destination);
}
