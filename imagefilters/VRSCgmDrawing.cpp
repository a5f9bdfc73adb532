#include "imagefilters/VRSCgmDrawing.h"

#include "graphics/VRSScreenDC.h"
#include "graphics/VRSSelectedObject.h"

namespace {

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

void Line(HDC dc, POINT from, POINT to) {
    const POINT line[] = {from, to};
    Polyline(dc, line, 2);
}

} // namespace

POINT CgmPoint(const VRSCgmState& state, int x, int y) {
    return {int(float(x) * state.scale), state.vdcExtent.top + state.vdcExtent.bottom - int(float(y) * state.scale)};
}

void DrawWithLinePen(HDC dc, const VRSCgmState& state, const std::function<void()>& draw) {
    DrawWith(dc, state.linePen, nullptr, draw);
}

void DrawFilled(HDC dc, const VRSCgmState& state, const std::function<void()>& draw) {
    LOGPEN pen = state.edgePen;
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
        DrawWith(dc, pen, &brush, [&] { Ellipse(dc, corner.x, corner.y, opposite.x, opposite.y); });
        return;
    }
    DrawWith(dc, pen, nullptr, [&] {
        switch (state.markerType) {
        case 2:
            Line(dc, CgmPoint(state, x, y + d), CgmPoint(state, x, y - d));
            Line(dc, CgmPoint(state, x + d, y), CgmPoint(state, x - d, y));
            break;
        case 5:
            Line(dc, CgmPoint(state, x - d, y + d), CgmPoint(state, x + d, y - d));
            Line(dc, CgmPoint(state, x + d, y + d), CgmPoint(state, x - d, y - d));
            break;
        default: {
            const POINT ends[] = {{d, d}, {0, d}, {-d, d}, {-d, 0}, {-d, -d}, {0, -d}, {d, -d}, {d, 0}};
            for (const POINT& end : ends)
                Line(dc, centre, CgmPoint(state, x + end.x, y + end.y));
        }
        }
    });
}

void DrawCgmText(HDC dc, const VRSCgmState& state) {
    int extra = 0;
    if (state.characterSpacing != 0) {
        VRSScreenDC screen;
        VRSSelectedObject measured;
        TEXTMETRICA metrics = {};
        if (measured.Select(screen.Get(), CreateFontIndirectA(&state.font), true) &&
            GetTextMetricsA(screen.Get(), &metrics))
            extra = int(float(metrics.tmAveCharWidth) * state.characterSpacing);
    }
    SetTextCharacterExtra(dc, extra);
    VRSSelectedObject font;
    if (!font.Select(dc, CreateFontIndirectA(&state.font), true))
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
