#pragma once
#include <vector>

#include <windows.h>

#include "imagefilters/VRSCgmState.h"
#include "imagefilters/VRSImageFilterError.h"

// A direction in file units (y upwards), scaled as the coordinates are.
struct VRSCgmVector {
    float x;
    float y;
};

// What of an ellipse CgmEllipsePoints lists.
enum VRSCgmEllipseMode { CgmWholeEllipse, CgmOpenArc, CgmPieArc, CgmChordArc };

// The outline of an ellipse of any rotation as a point list, in recorded
// coordinates (y downwards): centre and the end points of two conjugate
// half-diameters. The whole ellipse runs counterclockwise from straight below
// the centre, four points a column, the columns at most 4095; an arc is the
// part from the start direction to the end direction, with the centre first
// for a pie. 101 for a half-diameter of length 0 or an ellipse of too many
// columns.
VRSImageFilterError CgmEllipsePoints(POINT centre, POINT first, POINT second, VRSCgmVector start, VRSCgmVector end,
                                     std::vector<POINT>& points, VRSCgmEllipseMode mode);
