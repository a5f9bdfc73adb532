#pragma once
#include <functional>
#include <vector>

#include <windows.h>

#include "imagefilters/VRSCgmState.h"

// How the CGM player draws on the metafile it records: coordinates through
// the point transform, and every pen, brush and font made for the one
// element, selected, used, selected out and deleted.

// A file point in recorded coordinates: scaled, and y turned downwards
// within the VDC extent so that the picture keeps its upward y.
POINT CgmPoint(const VRSCgmState& state, int x, int y);

// What is drawn is held to the picture: coordinates to the VDC extent and a
// margin of four times its longer side all round (within the 16-bit
// coordinates that a metafile records), pens and characters to the
// extent's diagonal. The elements of a picture lie well inside and are
// drawn as they are; an element reaching past the margin is cut or moved
// to it and one wholly outside is not drawn, so that no element, whatever
// its file holds, costs the platform more than the pixels near the picture.
RECT CgmDrawingBounds(const VRSCgmState& state);
LONG CgmLargestSize(const VRSCgmState& state);
// The point moved inside the bounds.
POINT CgmHeldPoint(const VRSCgmState& state, POINT point);
// The points moved inside the bounds; where any had to be moved, runs of
// one point left that way become one point. False, for nothing to draw,
// when they lie wholly outside.
bool CgmHoldPoints(const VRSCgmState& state, std::vector<POINT>& points);
// A box (its corners in either order) cut to the bounds; false when it lies
// wholly outside them.
bool CgmHoldBox(const VRSCgmState& state, RECT& box);
// Draws with the line pen and no brush change: open lines and arcs. Both
// these draw with their pen's width held to CgmLargestSize.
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
