/*
 * Draws the zoom a step at a time. Prepare fixes the rect and the step total for a run, and
 * DrawStep turns a step into the zoom rectangle and the area it changes. That area is drawn at
 * once when running modally and invalidated otherwise, so Draw may come later and takes the moment
 * from currentStep. Draw maps its rect back to the new picture and leaves the stretching to
 * DrawNew.
 */
#include "presentation/effects/VRSZoomFX.h"

#include <algorithm>

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

// A pair with both bits set equals neither named anchor, and Anchored then falls back to the left
// or top edge.
constexpr uint8_t VerticalBits = 0x03;
constexpr uint8_t HorizontalBits = 0x0C;

// value * numerator / denominator in 64 bits.
int32_t Scale(int64_t value, int64_t numerator, int64_t denominator) {
    return int32_t(value * numerator / denominator);
}

} // namespace

void VRSZoomFX::ZoomFXProperties::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSRecordKeyLength, false, true);
    ReadOptionalField(file, fields.duration, 1000);
    ReadOptionalField(file, fields.flags, uint8_t(CentreX | CentreY));
}

VRSZoomFX::VRSZoomFX(const ZoomFXProperties::Fields& fields, VRSBitmapObjectSurface* newImage,
                     VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify)
    : VRSTimedFX(newImage, oldImage, notify), flags(fields.flags) {
    // A negative duration becomes 0 here; cast as it is, -1 would be 4294967295 ms.
    SetDuration(uint32_t(std::max(fields.duration, 0)));
}

// An empty rect has no steps: the effect ends at once.
void VRSZoomFX::Prepare() {
    rect = GetRect();
    previousZoom = rect;
    // Five steps a pixel of the longer side: with the increment of 5, an update grows that side by
    // about a pixel. A 200 x 100 rect has 1000 steps, and step 500 gives a zoom of 100 x 50.
    stepTotal = 5 * std::max({rect.GetWidth(), rect.GetHeight(), 0});
    // The base class counts steps in a field of its own; this one holds the zoom's k, which runs
    // down from the total when reversed.
    currentStep = IsReversed() ? stepTotal : 0;
}

VRSRect VRSZoomFX::Anchored(int32_t width, int32_t height) const {
    int32_t left = rect.left;
    if ((flags & HorizontalBits) == CentreX)
        left = rect.left + (rect.GetWidth() - width) / 2;
    else if ((flags & HorizontalBits) == Right)
        left = rect.right - width;
    int32_t top = rect.top;
    if ((flags & VerticalBits) == CentreY)
        top = rect.top + (rect.GetHeight() - height) / 2;
    else if ((flags & VerticalBits) == Bottom)
        top = rect.bottom - height;
    return {left, top, left + width, top + height};
}

VRSRect VRSZoomFX::ZoomRect(int32_t k) const {
    if (stepTotal == 0)
        return rect;
    return Anchored(Scale(k, rect.GetWidth(), stepTotal), Scale(k, rect.GetHeight(), stepTotal));
}

void VRSZoomFX::DrawStep(int32_t step) {
    if (stepTotal == 0)
        return;
    const int32_t k = IsReversed() ? stepTotal - step : step;
    const VRSRect zoom = (flags & Stretch) ? rect : ZoomRect(k);
    VRSRect changed;
    changed.Union(zoom, previousZoom);
    // Set before drawing, since Draw and MapToNewPicture read it.
    currentStep = k;
    if (IsModal())
        Draw(changed, changed);
    else
        InvalidateInParent(changed);
    previousZoom = zoom;
}

// The rectangle of the current step at least a pixel wide and high, so
// that the backward mapping never divides by zero.
VRSRect VRSZoomFX::MapToNewPicture(const VRSRect& area) const {
    const int32_t w = std::max(rect.GetWidth(), 1), h = std::max(rect.GetHeight(), 1);
    const int64_t total = std::max(stepTotal, 1);
    const int32_t e = std::max(1, Scale(currentStep, w, total));
    const int32_t f = std::max(1, Scale(currentStep, h, total));
    const VRSRect zoom = Anchored(e, f);
    // In a 200 x 100 rect at 0, 0, centred and half way, zoom is 50, 25, 150, 75. With stretch the
    // whole rect maps to that part, shown at twice its size; without, that part maps to the whole
    // picture.
    if (flags & Stretch)
        return {zoom.left + Scale(area.left - rect.left, e, w), zoom.top + Scale(area.top - rect.top, f, h),
                zoom.left + Scale(area.right - rect.left, e, w), zoom.top + Scale(area.bottom - rect.top, f, h)};
    return {rect.left + Scale(area.left - zoom.left, w, e), rect.top + Scale(area.top - zoom.top, h, f),
            rect.left + Scale(area.right - zoom.left, w, e), rect.top + Scale(area.bottom - zoom.top, h, f)};
}

void VRSZoomFX::Draw(const VRSRect& source, const VRSRect& destination) {
    if (flags & Stretch) {
        DrawNew(MapToNewPicture(source), destination);
        return;
    }
    const VRSRect zoom = ZoomRect(currentStep);
    const int32_t dx = destination.left - source.left, dy = destination.top - source.top;
    VRSRect inside;
    const bool meets = inside.Intersect(source, zoom);
    const bool zoomWithin = zoom.left >= source.left && zoom.top >= source.top && zoom.right <= source.right &&
                            zoom.bottom <= source.bottom;
    if (!zoomWithin)
        DrawImage(OldImage(), source, destination);
    if (!meets)
        return;
    VRSRect moved;
    // inside stays in source coordinates, which the mapping needs; moved is the same area at the
    // destination.
    inside.Offset(moved, dx, dy);
    DrawNew(MapToNewPicture(inside), moved);
}

// Kept pictures over the effect's rect serve every step.
void VRSZoomFX::DrawNew(const VRSRect& source, const VRSRect& destination) {
    if (!NewImage() || !stretch.Draw(*NewImage(), source, destination, rect))
        DrawImage(NewImage(), source, destination);
}
