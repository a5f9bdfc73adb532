/*
 * Turns file coordinates into recorded ones and draws markers, text and shapes with GDI objects
 * that live for one drawing. Points and boxes are held to bounds worked out from the VDC extent,
 * then drawn in a callback that runs while the pen and brush are selected. The state is only read
 * here, so the extent, scale and attributes have to be in it before a call.
 */
#include "imagefilters/VRSCgmDrawing.h"

#include <algorithm>
#include <cmath>

#include "graphics/VRSScreenDC.h"
#include "graphics/VRSSelectedObject.h"

namespace {

constexpr LONG MarginSides = 4;
constexpr LONG SmallestRecorded = -32768, LargestRecorded = 32767;

// The VDC extent may run either way along each axis, while the comparisons here need left <= right
// and top <= bottom.
RECT Ordered(const RECT& box) {
    return {std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
            std::max(box.top, box.bottom)};
}

// Takes ordered boxes; ones that only touch along an edge meet too, so a flat box, such as that of
// a level line, can pass.
bool Meet(const RECT& first, const RECT& second) {
    return first.left <= second.right && second.left <= first.right && first.top <= second.bottom &&
           second.top <= first.bottom;
}

LOGPEN Held(const VRSCgmState& state, LOGPEN pen) {
    pen.lopnWidth.x = std::min(pen.lopnWidth.x, CgmLargestSize(state));
    return pen;
}

// Selects a new pen (and a new brush, when one is given) for the drawing.
void DrawWith(HDC dc, const LOGPEN& pen, const LOGBRUSH* brush, const std::function<void()>& draw) {
    // Both objects are released on return, after draw has run, the brush first; when either cannot
    // be made or selected, nothing is drawn.
    VRSSelectedObject selectedPen;
    VRSSelectedObject selectedBrush;
    if (!selectedPen.Select(dc, CreatePenIndirect(&pen), true))
        return;
    if (brush && !selectedBrush.Select(dc, CreateBrushIndirect(brush), true))
        return;
    draw();
}

void Line(HDC dc, const VRSCgmState& state, POINT from, POINT to) {
    std::vector<POINT> line = {from, to};
    if (CgmHoldPoints(state, line))
        Polyline(dc, line.data(), int(line.size()));
}

} // namespace

// Adding top and bottom makes the flip independent of which of them is larger: at scale 1 in an
// extent from 0 to 500, y = 100 is recorded as 400.
POINT CgmPoint(const VRSCgmState& state, int x, int y) {
    return {int(float(x) * state.scale), state.vdcExtent.top + state.vdcExtent.bottom - int(float(y) * state.scale)};
}

RECT CgmDrawingBounds(const VRSCgmState& state) {
    const RECT extent = Ordered(state.vdcExtent);
    // An extent of 1000 x 500 from (0, 0) gets a margin of 4000, so x may run from -4000 to 5000
    // and y from -4000 to 4500.
    const LONG margin = MarginSides * std::max(extent.right - extent.left, extent.bottom - extent.top);
    return {std::max(SmallestRecorded, extent.left - margin), std::max(SmallestRecorded, extent.top - margin),
            std::min(LargestRecorded, extent.right + margin), std::min(LargestRecorded, extent.bottom + margin)};
}

LONG CgmLargestSize(const VRSCgmState& state) {
    const RECT extent = Ordered(state.vdcExtent);
    const double diagonal = std::hypot(double(extent.right - extent.left), double(extent.bottom - extent.top));
    // An extent of 300 x 400 gives 500; the floor of 1 keeps a pen from being held to width 0.
    return std::clamp(LONG(std::ceil(diagonal)), LONG(1), LargestRecorded);
}

POINT CgmHeldPoint(const VRSCgmState& state, POINT point) {
    const RECT bounds = CgmDrawingBounds(state);
    return {std::clamp(point.x, bounds.left, bounds.right), std::clamp(point.y, bounds.top, bounds.bottom)};
}

bool CgmHoldPoints(const VRSCgmState& state, std::vector<POINT>& points) {
    if (points.empty())
        return false;
    RECT reach = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (const POINT& point : points)
        reach = {std::min(reach.left, point.x), std::min(reach.top, point.y), std::max(reach.right, point.x),
                 std::max(reach.bottom, point.y)};
    const RECT bounds = CgmDrawingBounds(state);
    if (!Meet(reach, bounds))
        return false;
    // Points that all lie inside are left alone, repeated ones included.
    if (reach.left >= bounds.left && reach.top >= bounds.top && reach.right <= bounds.right &&
        reach.bottom <= bounds.bottom)
        return true;
    for (POINT& point : points)
        point = CgmHeldPoint(state, point);
    const auto same = [](const POINT& first, const POINT& second) {
        return first.x == second.x && first.y == second.y;
    };
    // Only neighbours are compared, so the end point of a closed figure can stay though it equals
    // the first.
    points.erase(std::unique(points.begin(), points.end(), same), points.end());
    return true;
}

bool CgmHoldBox(const VRSCgmState& state, RECT& box) {
    // Asked before the box is overwritten. The box is cut even when the answer is false; it is
    // then flat, lying on an edge of the bounds. Its corners keep the order they came in.
    const bool meets = Meet(Ordered(box), CgmDrawingBounds(state));
    const POINT first = CgmHeldPoint(state, {box.left, box.top});
    const POINT second = CgmHeldPoint(state, {box.right, box.bottom});
    box = {first.x, first.y, second.x, second.y};
    return meets;
}

void DrawWithLinePen(HDC dc, const VRSCgmState& state, const std::function<void()>& draw) {
    DrawWith(dc, Held(state, state.linePen), nullptr, draw);
}

void DrawFilled(HDC dc, const VRSCgmState& state, const std::function<void()>& draw) {
    LOGPEN pen = Held(state, state.edgePen);
    if (!state.edgeVisible) {
        // A hollow fill without a pen would leave no mark at all, so it keeps an outline.
        if (state.fill.lbStyle == BS_NULL)
            pen.lopnColor = state.fill.lbColor;
        else
            pen.lopnStyle = PS_NULL;
    }
    DrawWith(dc, pen, &state.fill, draw);
}

void DrawCgmMarker(HDC dc, const VRSCgmState& state, int x, int y) {
    // The half size is in file units, and CgmPoint scales it with the position: size 5 gives d =
    // 2.
    const int d = state.markerSize / 2;
    const LOGPEN pen = {PS_SOLID, {1, 0}, state.markerColour};
    const POINT centre = CgmPoint(state, x, y);
    if (state.markerType == 1 || state.markerType == 4) {
        const LOGBRUSH brush = {UINT(state.markerType == 1 ? BS_SOLID : BS_NULL), state.markerColour, 0};
        const POINT corner = CgmPoint(state, x - d, y + d);
        const POINT opposite = CgmPoint(state, x + d, y - d);
        RECT box = {corner.x, corner.y, opposite.x, opposite.y};
        if (CgmHoldBox(state, box))
            DrawWith(dc, pen, &brush, [&] { Ellipse(dc, box.left, box.top, box.right, box.bottom); });
        return;
    }
    DrawWith(dc, pen, nullptr, [&] {
        switch (state.markerType) {
        case 2:
            Line(dc, state, CgmPoint(state, x, y + d), CgmPoint(state, x, y - d));
            Line(dc, state, CgmPoint(state, x + d, y), CgmPoint(state, x - d, y));
            break;
        case 5:
            Line(dc, state, CgmPoint(state, x - d, y + d), CgmPoint(state, x + d, y - d));
            Line(dc, state, CgmPoint(state, x + d, y + d), CgmPoint(state, x - d, y - d));
            break;
        default: {
            const POINT ends[] = {{d, d}, {0, d}, {-d, d}, {-d, 0}, {-d, -d}, {0, -d}, {d, -d}, {d, 0}};
            for (const POINT& end : ends)
                Line(dc, state, centre, CgmPoint(state, x + end.x, y + end.y));
        }
        }
    });
}

void DrawCgmText(HDC dc, const VRSCgmState& state) {
    // Text is left out when it starts outside the drawing bounds, as its
    // own extent is not known before it is drawn.
    const POINT position = state.textPosition;
    const POINT held = CgmHeldPoint(state, position);
    if (held.x != position.x || held.y != position.y)
        return;
    LOGFONTA shape = state.font;
    const LONG largest = CgmLargestSize(state);
    // The sign is kept, as a negative height asks for character height and a positive one for cell
    // height.
    shape.lfHeight = std::clamp(shape.lfHeight, -largest, largest);
    int extra = 0;
    if (state.characterSpacing != 0) {
        // The average width is measured on the screen's context, as a metafile's cannot report it:
        // 12 wide at a spacing of 0.25 adds 3. The font, declared after the screen, is deselected
        // before the context is released.
        VRSScreenDC screen;
        VRSSelectedObject measured;
        TEXTMETRICA metrics = {};
        if (measured.Select(screen.Get(), CreateFontIndirectA(&shape), true) &&
            GetTextMetricsA(screen.Get(), &metrics))
            extra = int(float(metrics.tmAveCharWidth) * state.characterSpacing);
    }
    // Set for 0 as well, or the spacing of an earlier text would carry over.
    SetTextCharacterExtra(dc, extra);
    VRSSelectedObject font;
    if (!font.Select(dc, CreateFontIndirectA(&shape), true))
        return;
    // A metafile's context answers no questions, so the colour and alignment
    // that the text replaces are those it started with.
    SetTextColor(dc, state.textColour);
    SetTextAlign(dc, state.textAlignment);
    TextOutA(dc, state.textPosition.x, state.textPosition.y, state.pendingText.data(),
             int(state.pendingText.size()));
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetTextColor(dc, RGB(0, 0, 0));
}

void FillCgmExtent(HDC dc, const VRSCgmState& state, COLORREF colour) {
    const LOGPEN pen = {PS_SOLID, {1, 0}, colour};
    const LOGBRUSH brush = {BS_SOLID, colour, 0};
    const RECT& extent = state.vdcExtent;
    DrawWith(dc, pen, &brush, [&] { Rectangle(dc, extent.left, extent.top, extent.right, extent.bottom); });
}

HDC BeginCgmRecording() {
    const HDC dc = CreateMetaFileA(nullptr);
    if (!dc)
        return nullptr;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 32767, 32767, nullptr);
    SetBkMode(dc, TRANSPARENT);
    return dc;
}
