#pragma once
#include <functional>

#include <windows.h>

#include "imagefilters/VRSCgmState.h"

// How the CGM player draws on the metafile it records: coordinates through
// the point transform, and every pen, brush and font made for the one
// element, selected, used, selected out and deleted.

// A file point in recorded coordinates: scaled, and y turned downwards
// within the VDC extent so that the picture keeps its upward y.
POINT CgmPoint(const VRSCgmState& state, int x, int y);
// Draws with the line pen and no brush change: open lines and arcs.
void DrawWithLinePen(HDC dc, const VRSCgmState& state, const std::function<void()>& draw);
// Draws with the fill's brush and the pen of filled primitives: the edge pen
// when edges are visible, else for a hollow fill the edge pen in the fill
// colour, else no pen.
void DrawFilled(HDC dc, const VRSCgmState& state, const std::function<void()>& draw);
// The marker of the current type, size and colour at a file point.
void DrawCgmMarker(HDC dc, const VRSCgmState& state, int x, int y);
// The pending text at the text position in the state's font, colour,
// alignment and character spacing.
void DrawCgmText(HDC dc, const VRSCgmState& state);
// Fills the VDC extent in the colour with a one-pixel solid pen of it.
void FillCgmExtent(HDC dc, const VRSCgmState& state, COLORREF colour);
// The surface a CGM file is recorded on: a memory metafile whose window is
// the default VDC extent and whose text leaves the background as it is.
HDC BeginCgmRecording();
