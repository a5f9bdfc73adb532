/*
 * Slides a new picture in while the old one is pushed out. SetOffsets derives both offsets from
 * one count k; DrawStep scrolls what the surface already shows and invalidates the uncovered
 * strip, which Draw fills using the same offsets. An offset is added to a place on the surface to
 * get the place in the picture, so a positive one shifts the picture left or up.
 */
#include "presentation/effects/VRSSlideFX.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "graphics/VRSBitmapObjectSurface.h"
#include "vrsfile/VRSCompiledFile.h"

void VRSSlideFX::SlideFXProperties::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSRecordKeyLength, false, true);
    ReadField(file, fields.dx);
    ReadField(file, fields.dy);
    ReadField(file, fields.duration);
}

VRSSlideFX::VRSSlideFX(const SlideFXProperties::Fields& fields, VRSBitmapObjectSurface* newImage,
                       VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify)
    : VRSTimedFX(newImage, oldImage, notify), dx(fields.dx), dy(fields.dy) {
    SetDuration(uint32_t(std::max(fields.duration, 0)));
}

// An empty rect has no steps: the effect ends at its first update.
void VRSSlideFX::Prepare() {
    rect = GetRect();
    stepTotal = std::max({rect.GetWidth(), rect.GetHeight(), 0});
    SetOffsets(IsReversed() ? 0 : stepTotal);
}

// With a 200 x 100 rect, dx 1, dy 0 and k = 150, the new picture's offset is 150 and the old one's
// -50, so they meet at column 50. Taking the old offset from the rounded new one moves both by the
// same pixels, which a single scroll needs.
void VRSSlideFX::SetOffsets(int64_t k) {
    const int32_t w = rect.GetWidth();
    const int32_t h = rect.GetHeight();
    newOffset.x = stepTotal ? int32_t(k * w * dx / stepTotal) : 0;
    newOffset.y = stepTotal ? int32_t(k * h * dy / stepTotal) : 0;
    if (dx <= 0 && dy <= 0)
        oldOffset = {std::abs(dx) * (w + newOffset.x), std::abs(dy) * (h + newOffset.y)};
    else
        oldOffset = {-(w - newOffset.x) * dx, -(h - newOffset.y) * dy};
}

// The surface moves what it shows by the change of offset; only the strip
// that uncovers is drawn anew.
void VRSSlideFX::DrawStep(int32_t step) {
    // Kept before SetOffsets overwrites it: a change from 150 to 140 scrolls the surface 10 pixels
    // to the right.
    const POINT previous = newOffset;
    SetOffsets(IsReversed() ? step : stepTotal - step);
    if (!Notify())
        return;
    VRSRect uncovered;
    Notify()->ScrollRect(rect, previous.x - newOffset.x, previous.y - newOffset.y, uncovered);
    InvalidateInParent(uncovered);
}

void VRSSlideFX::Draw(const VRSRect& source, const VRSRect& destination) {
    DrawShifted(NewImage(), newOffset, source, destination);
    DrawShifted(OldImage(), oldOffset, source, destination);
}

void VRSSlideFX::DrawShifted(VRSBitmapObjectSurface* image, POINT offset, const VRSRect& source,
                             const VRSRect& destination) const {
    if (!image)
        return;
    const int32_t x = offset.x + source.left - destination.left;
    const int32_t y = offset.y + source.top - destination.top;
    VRSRect moved;
    // With offset 150 and source equal to destination, an image 200 wide lies at -150 to 50; the
    // part from 0 to 50 is then taken from its columns 150 to 200.
    rect.Offset(moved, -x, -y);
    VRSRect part;
    if (!part.Intersect(moved, destination))
        return;
    VRSRect from;
    part.Offset(from, x, y);
    DrawImage(image, from, part);
}
