/*
 * Does the arithmetic on rectangles with exclusive right and bottom edges: moving, growing,
 * intersecting, enclosing, fitting to an aspect ratio and reading from a record. Offset and CopyTo
 * write into a rectangle the caller passes and hand it back, while the other changing methods work
 * on their own edges. Set does not put inverted edges in order, so a width or height can be
 * negative.
 */
#include "foundation/VRSRect.h"

#include <algorithm>

#include "foundation/VRSRecordFields.h"

namespace {

// size * num / den truncated toward zero, 0 for a zero denominator. The
// product of two i32 needs 64 bits.
int32_t ScaleOrZero(int32_t size, int32_t num, int32_t den) {
    if (den == 0)
        return 0;
    return static_cast<int32_t>(static_cast<int64_t>(size) * num / den);
}

} // namespace

void VRSRect::Set(int32_t newLeft, int32_t newTop, int32_t newRight, int32_t newBottom) {
    left = newLeft;
    top = newTop;
    right = newRight;
    bottom = newBottom;
}

VRSRect& VRSRect::CopyTo(VRSRect& other) const {
    other = *this;
    return other;
}

// The result may be this very rectangle, because all four sums are computed before Set stores the
// first.
VRSRect& VRSRect::Offset(VRSRect& result, int32_t dx, int32_t dy) const {
    result.Set(left + dx, top + dy, right + dx, bottom + dy);
    return result;
}

void VRSRect::AddPoint(int32_t x, int32_t y) {
    left += x;
    right += x;
    top += y;
    bottom += y;
}

void VRSRect::SubtractPoint(int32_t x, int32_t y) {
    left -= x;
    right -= x;
    top -= y;
    bottom -= y;
}

// Negative amounts shrink, and nothing stops the edges from crossing: (0, 0, 10, 10) inflated by
// (-6, -6) becomes (6, 6, 4, 4).
void VRSRect::Inflate(int32_t dx, int32_t dy) {
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
}

bool VRSRect::Intersect(const VRSRect& a, const VRSRect& b) {
    const VRSRect common(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                         std::min(a.bottom, b.bottom));
    // Compared rather than subtracted, so far-apart edges cannot overflow.
    if (common.right <= common.left || common.bottom <= common.top) {
        *this = VRSRect();
        return false;
    }
    *this = common;
    return true;
}

bool VRSRect::Contains(const VRSRect& other) const {
    return other.left < other.right && other.top < other.bottom && left <= other.left && top <= other.top &&
           other.right <= right && other.bottom <= bottom;
}

void VRSRect::Union(const VRSRect& a, const VRSRect& b) {
    Set(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
}

// Both fitted sizes come from the old width and height, so at a positive size and ratio at most
// one side shrinks. A 200 by 100 rectangle fitted to 4 by 3 gives a width of 133 and a height of
// 150: only the width is cut, and centring moves left by 33. If the other has no width or no
// height, both fitted sizes are 0.
void VRSRect::FitAspect(const VRSRect& other, bool centre) {
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    const int32_t fittedWidth = ScaleOrZero(height, other.GetWidth(), other.GetHeight());
    const int32_t fittedHeight = ScaleOrZero(width, other.GetHeight(), other.GetWidth());
    if (fittedWidth < width) {
        if (centre)
            left += (width - fittedWidth) / 2;
        right = left + fittedWidth;
    }
    if (fittedHeight < height) {
        if (centre)
            top += (height - fittedHeight) / 2;
        bottom = top + fittedHeight;
    }
}

void VRSRect::Read(VRSFile& file) {
    ReadOptionalField(file, left, 0);
    ReadOptionalField(file, top, 0);
    ReadOptionalField(file, right, 0);
    ReadOptionalField(file, bottom, 0);
}
