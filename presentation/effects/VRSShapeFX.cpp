/*
 * Shows a new picture through a mask of circles, polygons or stars that grow in the cells of a
 * grid. For each step DrawStep clears the mask, asks GrowthAt for the size, centre and turn of the
 * first cell's shape, and has that shape drawn into every cell by offset. The box that the drawing
 * returns is spread over the grid and then invalidated or drawn, and Draw composes the two
 * pictures through the mask.
 */
#include "presentation/effects/VRSShapeFX.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "graphics/VRSDrawContext.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr int32_t MostPoints = 50;
constexpr int32_t MostCells = 100;
constexpr int32_t FewestCorners = 3;

// 0 is kept, and DrawStep then draws no polygon or star; 51 and -1 become 3.
int32_t HeldPoints(int16_t points) {
    if (points < 0 || points > MostPoints)
        return FewestCorners;
    // One or two corners make no polygon, and a radius near 1e16 of the
    // enclosing rule: they are drawn as triangles.
    return points == 0 ? 0 : std::max<int32_t>(points, FewestCorners);
}

bool IsEmpty(const VRSRect& rect) {
    return rect.GetWidth() <= 0 || rect.GetHeight() <= 0;
}

// Both rects; an empty one adds nothing.
VRSRect Covering(const VRSRect& a, const VRSRect& b) {
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    VRSRect both;
    both.Union(a, b);
    return both;
}

// The result is at least 1, so Prepare can divide by it.
int32_t HeldCells(int32_t count) {
    return count < 1 || count > MostCells ? 1 : count;
}

} // namespace

void VRSShapeFX::ShapeFXProperties::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSRecordKeyLength, false, true);
    ReadOptionalField(file, fields.shape, Circles);
    ReadOptionalField(file, fields.starRatio, 0);
    ReadOptionalField(file, fields.points, 5);
    ReadOptionalField(file, fields.columns, 1);
    ReadOptionalField(file, fields.rows, 1);
    ReadOptionalField(file, fields.rotation, 0);
    ReadOptionalField(file, fields.duration, 1000);
}

VRSShapeFX::VRSShapeFX(const ShapeFXProperties::Fields& fields, VRSBitmapObjectSurface* newImage,
                       VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify)
    : VRSTimedFX(newImage, oldImage, notify), shape(fields.shape), starRatio(fields.starRatio),
      points(HeldPoints(fields.points)), columns(HeldCells(fields.columns)), rows(HeldCells(fields.rows)),
      rotation(fields.rotation) {
    SetDuration(uint32_t(std::max(fields.duration, 0)));
}

// A rect smaller than the grid, or empty, has no steps: the effect ends at
// once.
void VRSShapeFX::Prepare() {
    rect = GetRect();
    const int32_t w = std::max(rect.GetWidth(), 0), h = std::max(rect.GetHeight(), 0);
    mask = MakeRevealMask(rect);
    // Outside a modal run the first step thus invalidates the whole rect, because DrawStep joins
    // its own box with this one.
    previousBox = rect;
    cellWidth = w / columns;
    cellHeight = h / rows;
    // Cells of 33 x 20 give 165 steps. At StepIncrement's 5 the longer side grows by one pixel per
    // drawn step, until late updates enlarge the increment.
    stepTotal = 5 * std::max(cellWidth, cellHeight);
    corners.clear();
}

// Divides by the step total, so DrawStep returns before this call when it is 0. A 40 x 20 cell has
// 200 steps; at k = 100 the box is 20 x 10, centred in the cell, with a diagonal of about 22.4,
// and a rotation of 90 has reached 45 degrees.
VRSShapeFX::Growth VRSShapeFX::GrowthAt(int32_t k) const {
    const int64_t total = stepTotal;
    const int32_t width = int32_t(k * int64_t(cellWidth) / total);
    const int32_t height = int32_t(k * int64_t(cellHeight) / total);
    const int32_t left = rect.left + (cellWidth - width) / 2;
    const int32_t top = rect.top + (cellHeight - height) / 2;
    return {left + width / 2, top + height / 2, std::sqrt(double(width) * width + double(height) * height),
            double(k) * rotation / double(total)};
}

template <class DrawAt>
void VRSShapeFX::ForEachCell(DrawAt&& drawAt) const {
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column)
            drawAt(column * cellWidth, row * cellHeight);
}

void VRSShapeFX::DrawStep(int32_t step) {
    if (stepTotal == 0 || !mask)
        return;
    const int32_t k = IsReversed() ? stepTotal - step : step;
    const Growth growth = GrowthAt(k);
    VRSDrawContext& canvas = mask->GetCanvas();
    // The shapes are drawn anew at each step; without the clearing, turning or shrinking shapes
    // would leave traces of the step before.
    canvas.ClearMask(rect);
    canvas.SetPen(White);
    canvas.SetBrush(White);
    VRSRect box;
    if (shape == Circles)
        box = DrawCircles(canvas, growth);
    else if ((shape == Polygons || shape == Stars) && points > 0)
        box = DrawCornered(canvas, growth);
    else
        return;
    box.right += cellWidth * (columns - 1);
    box.bottom += cellHeight * (rows - 1);
    VRSRect shown;
    shown.Intersect(box, rect);
    // The previous box is joined in because the shapes shrink in a reversed run. In a modal run
    // DrawCircles has already drawn each circle, so circles are left out here.
    if (!IsModal())
        InvalidateInParent(Covering(shown, previousBox));
    else if (shape != Circles && !IsEmpty(shown))
        Draw(shown, shown);
    previousBox = shown;
}

VRSRect VRSShapeFX::DrawCircles(VRSDrawContext& canvas, const Growth& growth) {
    const int32_t r = int32_t((growth.diagonal + 1) * 0.5);
    const VRSRect first{growth.cx - r, growth.cy - r, growth.cx + r, growth.cy + r};
    ForEachCell([&](int32_t dx, int32_t dy) {
        VRSRect circle;
        first.Offset(circle, dx, dy);
        canvas.Ellipse(circle);
        if (IsModal())
            Draw(circle, circle);
    });
    return first;
}

// A polygon's corners lie on the circle that makes it enclose the box's
// circle; a star's alternate between an outer and the inner circle.
VRSRect VRSShapeFX::DrawCornered(VRSDrawContext& canvas, const Growth& growth) {
    const double pi = std::numbers::pi;
    const int32_t n = points;
    const bool star = shape == Stars;
    const double inner = growth.diagonal / 2;
    // A square (n = 4) gets about 1.41 times the inner radius; a star gets twice the inner radius
    // with a ratio of 256 and one and a half times with 128.
    const double outer = star ? (1 + std::abs(starRatio) / 256.0) * inner : inner / std::cos(pi / n);
    // Minus 90 degrees puts the first corner straight above the centre. A negative ratio turns the
    // shape by half the gap between points, 36 degrees for five points.
    double o = (growth.angle - 90) * pi / 180;
    if (starRatio < 0)
        o += pi / n;
    corners.clear();
    const int32_t count = star ? 2 * n : n;
    for (int32_t i = 0; i < count; ++i) {
        const double radius = star && i % 2 ? inner : outer;
        const double a = o + (star ? pi * i / n : 2 * pi * i / n);
        corners.push_back({LONG(growth.cx + radius * std::cos(a)), LONG(growth.cy + radius * std::sin(a))});
    }
    ForEachCell([&](int32_t dx, int32_t dy) {
        // corners stays that of the first cell, for GetCorners, so each cell moves a copy.
        std::vector<POINT> moved = corners;
        for (POINT& corner : moved) {
            corner.x += dx;
            corner.y += dy;
        }
        canvas.Polygon(moved.data(), int32_t(moved.size()));
    });
    const int32_t reach = int32_t(outer);
    // The extra pixel on each side covers the fraction that the cast cut off outer.
    return {growth.cx - reach - 1, growth.cy - reach - 1, growth.cx + reach + 1, growth.cy + reach + 1};
}

void VRSShapeFX::Draw(const VRSRect& source, const VRSRect& destination) {
    DrawNewOverOld(source, destination, mask.get());
}
