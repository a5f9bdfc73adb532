/*
 * Brings a new picture in over the old one as a wipe or a scroll. Prepare takes the rect and the
 * step total, DrawStep works out the visible part and the content offset, and Draw paints from
 * these two, so they are set before anything is invalidated or drawn.
 */
#include "presentation/effects/VRSScrollFX.h"

#include <algorithm>

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

void VRSScrollFX::ScrollFXProperties::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSRecordKeyLength, false, true);
    ReadField(file, fields.dx);
    ReadField(file, fields.dy);
    ReadField(file, fields.duration);
    ReadField(file, fields.wipe);
}

VRSScrollFX::VRSScrollFX(const ScrollFXProperties::Fields& fields, VRSBitmapObjectSurface* newImage,
                         VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify)
    : VRSTimedFX(newImage, oldImage, notify), dx(fields.dx), dy(fields.dy), wipe(fields.wipe != 0) {
    SetDuration(uint32_t(std::max(fields.duration, 0)));
}

// An empty rect has no steps: the effect ends at its first update.
void VRSScrollFX::Prepare() {
    rect = GetRect();
    stepTotal = std::max({rect.GetWidth(), rect.GetHeight(), 0});
    visible.Set(0, 0, 0, 0);
    // Needs the rect, the step total and the emptied visible part from above. Run forwards with a
    // direction, it shows nothing yet; reversed, it shows the whole new picture.
    DrawStep(0);
}

// The visible part starts a whole width (or height) away along the
// direction and moves onto the rect.
void VRSScrollFX::DrawStep(int32_t step) {
    const int64_t k = IsReversed() ? step : stepTotal - step;
    // Forwards in a 200 x 100 rect with dx 1, step 50 gives k = 150 and x = 150, so columns 150 to
    // 199 are visible. A wipe takes them from the same place in the new picture, a scroll from its
    // columns 0 to 49.
    const int32_t x = stepTotal ? int32_t(rect.GetWidth() * int64_t{dx} * k / stepTotal) : 0;
    const int32_t y = stepTotal ? int32_t(rect.GetHeight() * int64_t{dy} * k / stepTotal) : 0;
    const VRSRect previous = visible;
    VRSRect moved;
    rect.Offset(moved, x, y);
    if (!visible.Intersect(moved, rect))
        visible.Set(0, 0, 0, 0);
    content = wipe ? POINT{0, 0} : POINT{-x, -y};
    // The previous part is included because the visible part shrinks in a reversed run, and the
    // old picture must come back there.
    VRSRect changed = visible;
    if (previous.GetWidth() > 0 && visible.GetWidth() > 0)
        changed.Union(previous, visible);
    else if (previous.GetWidth() > 0)
        changed = previous;
    if (changed.GetWidth() <= 0)
        return;
    if (IsModal())
        Draw(changed, changed);
    else
        InvalidateInParent(changed);
}

void VRSScrollFX::Draw(const VRSRect& source, const VRSRect& destination) {
    DrawImage(OldImage(), source, destination);
    VRSRect part;
    if (!part.Intersect(source, visible))
        return;
    VRSRect to;
    VRSRect from;
    part.Offset(to, destination.left - source.left, destination.top - source.top);
    part.Offset(from, content.x, content.y);
    DrawImage(NewImage(), from, to);
}
