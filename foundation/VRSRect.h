#pragma once
#include <cstdint>

class VRSFile;

// The rectangle of the whole system: object bounds, dirty areas, clip boxes,
// image source rectangles and layout boxes. Right and bottom are exclusive.
// Stored as four little-endian i32 in field order.
struct VRSRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr VRSRect() = default;
    constexpr VRSRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : left(left), top(top), right(right), bottom(bottom) {}

    bool operator==(const VRSRect& other) const = default;

    void Set(int32_t newLeft, int32_t newTop, int32_t newRight, int32_t newBottom);
    void Assign(const VRSRect& other) { *this = other; }
    VRSRect& CopyTo(VRSRect& other) const;

    int32_t GetWidth() const { return right - left; }
    int32_t GetHeight() const { return bottom - top; }
    // Whether the point lies inside: on the left and top edges it does, on
    // the right and bottom ones it does not.
    bool Contains(int32_t x, int32_t y) const { return left <= x && x < right && top <= y && y < bottom; }
    // Whether the other rectangle has pixels and lies wholly inside this one.
    bool Contains(const VRSRect& other) const;

    // The result is this rectangle moved by (dx, dy); this one is unchanged.
    VRSRect& Offset(VRSRect& result, int32_t dx, int32_t dy) const;
    void AddPoint(int32_t x, int32_t y);
    void SubtractPoint(int32_t x, int32_t y);
    void Inflate(int32_t dx, int32_t dy);

    // This becomes the common part of a and b. Without a positive width and
    // height (rectangles that only touch) it becomes (0, 0, 0, 0) and the
    // answer is false.
    bool Intersect(const VRSRect& a, const VRSRect& b);
    // This becomes the smallest rectangle around a and b; an empty rectangle
    // counts like any other.
    void Union(const VRSRect& a, const VRSRect& b);
    // Shrinks this rectangle to the aspect ratio of the other, on its left or
    // top edge, or centred.
    void FitAspect(const VRSRect& other, bool centre);

    // Reads the stored form as fields of the current record; each field the
    // record lacks becomes 0.
    void Read(VRSFile& file);
};
