#include "imagefilters/VRSCgmDrawing.h"

#include <algorithm>
#include <cmath>

#include "graphics/VRSScreenDC.h"
#include "graphics/VRSSelectedObject.h"
#include "imagefilters/VRSMetafileRaster.h"

namespace {

constexpr double MarginSides = 4;
constexpr LONG SmallestRecorded = -32768, LargestRecorded = 32767;

RECT Ordered(const RECT& box) {
    return {std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
            std::max(box.top, box.bottom)};
}

bool Meet(const RECT& first, const RECT& second) {
    return first.left <= second.right && second.left <= first.right && first.top <= second.bottom &&
           second.top <= first.bottom;
}

// The raster the recording is played into, and its pixels a recorded unit
// along each axis.
struct Raster {
    double width;
    double height;
    double xPixels;
    double yPixels;

    double Diagonal() const { return std::hypot(width, height); }
};

Raster RasterOf(const VRSCgmState& state) {
    const RECT extent = Ordered(state.vdcExtent);
    const double width = MetafileRasterSide(state.rasterWidth);
    const double height = MetafileRasterSide(state.rasterHeight);
    return {width, height, width / double(std::max(LONG(1), extent.right - extent.left)),
            height / double(std::max(LONG(1), extent.bottom - extent.top))};
}

// That many pixels in recorded units, whole, at least 1.
LONG Units(double pixels, double pixelsAUnit) {
    return LONG(std::clamp(std::ceil(pixels / pixelsAUnit), 1.0, double(LargestRecorded)));
}

LOGPEN Held(const VRSCgmState& state, LOGPEN pen) {
    pen.lopnWidth.x = std::min(pen.lopnWidth.x, CgmWidestPen(state));
    return pen;
}

// Selects a new pen (and a new brush, when one is given) for the drawing.
void DrawWith(HDC dc, const LOGPEN& pen, const LOGBRUSH* brush, const std::function<void()>& draw) {
    VRSSelectedObject selectedPen;
    VRSSelectedObject selectedBrush;
    if (!selectedPen.Select(dc, CreatePenIndirect(&pen), true))
        return;
    if (brush && !selectedBrush.Select(dc, CreateBrushIndirect(brush), true))
        return;
    draw();
}

void Line(HDC dc, const VRSCgmState& state, POINT from, POINT to) {
    for (const std::vector<POINT>& line : CgmLinesInside(state, {from, to}))
        Polyline(dc, line.data(), int(line.size()));
}

// A point between whole coordinates.
struct Spot {
    double x;
    double y;
};

POINT Rounded(Spot spot) {
    return {LONG(std::lround(spot.x)), LONG(std::lround(spot.y))};
}

Spot Along(POINT from, POINT to, double t) {
    return {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
}

// The share of the segment inside the bounds, from t0 to t1 of its way
// (Liang and Barsky); false when none of it is.
bool SegmentInside(const RECT& bounds, POINT from, POINT to, double& t0, double& t1) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double steps[4][2] = {{-dx, double(from.x - bounds.left)},
                                {dx, double(bounds.right - from.x)},
                                {-dy, double(from.y - bounds.top)},
                                {dy, double(bounds.bottom - from.y)}};
    t0 = 0;
    t1 = 1;
    for (const auto& [towards, room] : steps) {
        if (towards == 0) {
            if (room < 0)
                return false;
            continue;
        }
        const double t = room / towards;
        if (towards < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// One side of the bounds: the axis it lies across, where, and which way is in.
struct Side {
    bool acrossX;
    double at;
    bool inBelow;

    double Of(Spot spot) const { return acrossX ? spot.x : spot.y; }
    bool Keeps(Spot spot) const { return inBelow ? Of(spot) <= at : Of(spot) >= at; }
    Spot Crossing(Spot from, Spot to) const {
        const double t = (at - Of(from)) / (Of(to) - Of(from));
        return acrossX ? Spot{at, from.y + t * (to.y - from.y)} : Spot{from.x + t * (to.x - from.x), at};
    }
};

// The figure cut to one side (Sutherland and Hodgman): where an edge
// crosses it, the crossing; the side's own stretch joins the crossings.
std::vector<Spot> CutToSide(const std::vector<Spot>& figure, const Side& side) {
    std::vector<Spot> kept;
    for (size_t i = 0; i < figure.size(); ++i) {
        const Spot& previous = figure[(i + figure.size() - 1) % figure.size()];
        const Spot& current = figure[i];
        if (side.Keeps(current) != side.Keeps(previous))
            kept.push_back(side.Crossing(previous, current));
        if (side.Keeps(current))
            kept.push_back(current);
    }
    return kept;
}

} // namespace

POINT CgmPoint(const VRSCgmState& state, int x, int y) {
    return {int(float(x) * state.scale), state.vdcExtent.top + state.vdcExtent.bottom - int(float(y) * state.scale)};
}

RECT CgmDrawingBounds(const VRSCgmState& state) {
    const RECT extent = Ordered(state.vdcExtent);
    const Raster raster = RasterOf(state);
    const double margin = MarginSides * std::max(raster.width, raster.height);
    const LONG x = Units(margin, raster.xPixels);
    const LONG y = Units(margin, raster.yPixels);
    return {std::max(SmallestRecorded, extent.left - x), std::max(SmallestRecorded, extent.top - y),
            std::min(LargestRecorded, extent.right + x), std::min(LargestRecorded, extent.bottom + y)};
}

LONG CgmWidestPen(const VRSCgmState& state) {
    const Raster raster = RasterOf(state);
    return Units(raster.Diagonal(), raster.xPixels);
}

// The platform may scale the characters' width with x or keep their shape,
// so their height is held along the axis of more pixels a unit.
LONG CgmTallestCharacters(const VRSCgmState& state) {
    const Raster raster = RasterOf(state);
    return Units(raster.Diagonal(), std::max(raster.xPixels, raster.yPixels));
}

bool CgmInsideBounds(const VRSCgmState& state, POINT point) {
    const RECT bounds = CgmDrawingBounds(state);
    return point.x >= bounds.left && point.x <= bounds.right && point.y >= bounds.top && point.y <= bounds.bottom;
}

std::vector<std::vector<POINT>> CgmLinesInside(const VRSCgmState& state, const std::vector<POINT>& points) {
    std::vector<std::vector<POINT>> lines;
    if (points.size() == 1) {
        if (CgmInsideBounds(state, points[0]))
            lines.push_back(points);
        return lines;
    }
    const RECT bounds = CgmDrawingBounds(state);
    std::vector<POINT> line;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const POINT from = points[i], to = points[i + 1];
        double t0 = 0, t1 = 1;
        if (!SegmentInside(bounds, from, to, t0, t1)) {
            if (!line.empty())
                lines.push_back(std::move(line));
            line.clear();
            continue;
        }
        if (t0 > 0 || line.empty()) {
            if (!line.empty())
                lines.push_back(std::move(line));
            line = {t0 > 0 ? Rounded(Along(from, to, t0)) : from};
        }
        line.push_back(t1 < 1 ? Rounded(Along(from, to, t1)) : to);
        if (t1 < 1) {
            lines.push_back(std::move(line));
            line.clear();
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

bool CgmHoldFigure(const VRSCgmState& state, std::vector<POINT>& points) {
    if (std::all_of(points.begin(), points.end(), [&](const POINT& point) { return CgmInsideBounds(state, point); }))
        return !points.empty();
    const RECT bounds = CgmDrawingBounds(state);
    std::vector<Spot> figure;
    for (const POINT& point : points)
        figure.push_back({double(point.x), double(point.y)});
    for (const Side& side : {Side{true, double(bounds.left), false}, Side{true, double(bounds.right), true},
                             Side{false, double(bounds.top), false}, Side{false, double(bounds.bottom), true}})
        figure = CutToSide(figure, side);
    points.clear();
    for (const Spot& spot : figure) {
        const POINT point = Rounded(spot);
        if (points.empty() || point.x != points.back().x || point.y != points.back().y)
            points.push_back(point);
    }
    return points.size() >= 3;
}

bool CgmHoldBox(const VRSCgmState& state, RECT& box) {
    const RECT bounds = CgmDrawingBounds(state);
    const bool meets = Meet(Ordered(box), bounds);
    box = {std::clamp(box.left, bounds.left, bounds.right), std::clamp(box.top, bounds.top, bounds.bottom),
           std::clamp(box.right, bounds.left, bounds.right), std::clamp(box.bottom, bounds.top, bounds.bottom)};
    return meets;
}

// Moved along the ray from a centre inside the bounds; from one outside,
// where the box is cut and the arc changes anyway, to the nearest point.
POINT CgmHeldRayPoint(const VRSCgmState& state, POINT centre, POINT point) {
    const RECT bounds = CgmDrawingBounds(state);
    double t0 = 0, t1 = 1;
    if (CgmInsideBounds(state, centre) && SegmentInside(bounds, centre, point, t0, t1))
        return Rounded(Along(centre, point, t1));
    return {std::clamp(point.x, bounds.left, bounds.right), std::clamp(point.y, bounds.top, bounds.bottom)};
}

void DrawWithLinePen(HDC dc, const VRSCgmState& state, const std::function<void()>& draw) {
    DrawWith(dc, Held(state, state.linePen), nullptr, draw);
}

void DrawFilled(HDC dc, const VRSCgmState& state, const std::function<void()>& draw) {
    LOGPEN pen = Held(state, state.edgePen);
    if (!state.edgeVisible) {
        if (state.fill.lbStyle == BS_NULL)
            pen.lopnColor = state.fill.lbColor;
        else
            pen.lopnStyle = PS_NULL;
    }
    DrawWith(dc, pen, &state.fill, draw);
}

void DrawCgmMarker(HDC dc, const VRSCgmState& state, int x, int y) {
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
    if (!CgmInsideBounds(state, state.textPosition))
        return;
    LOGFONTA shape = state.font;
    const LONG tallest = CgmTallestCharacters(state);
    shape.lfHeight = std::clamp(shape.lfHeight, -tallest, tallest);
    int extra = 0;
    if (state.characterSpacing != 0) {
        VRSScreenDC screen;
        VRSSelectedObject measured;
        TEXTMETRICA metrics = {};
        if (measured.Select(screen.Get(), CreateFontIndirectA(&shape), true) &&
            GetTextMetricsA(screen.Get(), &metrics))
            extra = int(float(metrics.tmAveCharWidth) * state.characterSpacing);
    }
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
