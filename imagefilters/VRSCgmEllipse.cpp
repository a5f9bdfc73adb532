/*
 * Turns an ellipse into a list of outline points, whole or cut down to an arc. The right half is
 * solved column by column from the ellipse's equation, and the left half is the right one
 * reflected through the centre. For an arc, the outline points and the two directions are reduced
 * to whole degrees on one scale, and the stretch of the list between the two matches is copied
 * out.
 */
#include "imagefilters/VRSCgmEllipse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int MostColumns = 4096;

// Whole degrees of a direction (y upwards), turned so that straight down is 0
// and the outline's list ascends from there.
int ListAngle(double x, double y) {
    // atan2 gives -180 to 180 degrees, and adding a half before floor rounds to the nearest whole
    // degree. Straight down is -90, becomes 270 and, with the quarter turn added below, 0; right
    // gives 90, up 180 and left 270.
    int angle = int(std::floor(std::atan2(y, x) * 180.0 / std::numbers::pi + 0.5));
    if (angle < 0)
        angle += 360;
    return (angle + 90) % 360;
}

// The index whose angle is the one wanted, by bisection; without an exact
// match the last index probed.
size_t IndexOfAngle(const std::vector<int>& angles, int wanted) {
    size_t probed = 0;
    ptrdiff_t low = 0;
    ptrdiff_t high = ptrdiff_t(angles.size()) - 1;
    while (low <= high) {
        const ptrdiff_t middle = (low + high) / 2;
        probed = size_t(middle);
        if (angles[probed] == wanted)
            break;
        if (angles[probed] < wanted)
            low = middle + 1;
        else
            high = middle - 1;
    }
    // With angles 0, 90, 180 and 270 and 100 wanted, 90 and then 180 are probed, and index 2 is
    // returned.
    return probed;
}

// The outline's columns to the right of the centre, lower and upper side,
// each column the two solutions for y of the ellipse's equation at that x.
VRSImageFilterError OutlineColumns(POINT centre, POINT first, POINT second, std::vector<POINT>& lower,
                                   std::vector<POINT>& upper) {
    const double px = first.x - centre.x;
    const double py = first.y - centre.y;
    const double f = px * px + py * py;
    const double qx = second.x - centre.x;
    const double qy = second.y - centre.y;
    const double m = qx * qx + qy * qy;
    if (f == 0 || m == 0)
        return FilterBadArgument;
    const double cosine = px / std::sqrt(f);
    const double sine = py / std::sqrt(f);
    const double t = f * cosine * cosine + m * sine * sine;
    if (t == 0)
        return FilterBadArgument;
    const int step = 1 + int(std::max(std::sqrt(f), std::sqrt(m)) / 4096);
    for (int u = 0;; u += step) {
        // For x = u the equation is a quadratic in y with factors t and w, and a is its
        // discriminant. With half-diameters (2, 0) and (0, 1), t is 4: column 0 has a = 64 and y =
        // 1 and -1, column 2 has a = 0 and y = 0, and column 3 has a below 0, which ends the
        // outline.
        const double w = u * 2 * cosine * sine * (m - f);
        const double a = w * w - 4 * t * (double(u) * u * (m * cosine * cosine + f * sine * sine) - f * m);
        if (a < 0)
            return FilterSuccess;
        if (lower.size() + 1 >= MostColumns)
            return FilterBadArgument;
        lower.push_back({centre.x + u, centre.y + int((-w + std::sqrt(a)) / (2 * t))});
        upper.push_back({centre.x + u, centre.y + int((-w - std::sqrt(a)) / (2 * t))});
    }
}

} // namespace

VRSImageFilterError CgmEllipsePoints(POINT centre, POINT first, POINT second, VRSCgmVector start, VRSCgmVector end,
                                     std::vector<POINT>& points, VRSCgmEllipseMode mode) {
    points.clear();
    std::vector<POINT> lower;
    std::vector<POINT> upper;
    if (VRSImageFilterError status = OutlineColumns(centre, first, second, lower, upper))
        return status;
    std::vector<POINT> outline = lower;
    // The upper side goes in backwards so that the list climbs from the rightmost column to the
    // top without a jump.
    outline.insert(outline.end(), upper.rbegin(), upper.rend());
    const size_t half = outline.size();
    for (size_t i = 0; i < half; ++i)
        outline.push_back({2 * centre.x - outline[i].x, 2 * centre.y - outline[i].y});
    if (mode == CgmWholeEllipse) {
        points = std::move(outline);
        return FilterSuccess;
    }
    std::vector<int> angles;
    for (const POINT& point : outline)
        angles.push_back(ListAngle(point.x - centre.x, centre.y - point.y));
    const size_t from = IndexOfAngle(angles, ListAngle(start.x, start.y));
    const size_t to = IndexOfAngle(angles, ListAngle(end.x, end.y));
    if (mode == CgmPieArc)
        points.push_back(centre);
    // Wraps round the end of the list: from 10 to 3 among 16 points gives 10 to 15, then 0 to 3.
    // Column 0 has a positive discriminant, so the outline is not empty here.
    for (size_t i = from;; i = (i + 1) % outline.size()) {
        points.push_back(outline[i]);
        if (i == to)
            break;
    }
    return FilterSuccess;
}
