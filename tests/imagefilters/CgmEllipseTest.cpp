/*
 * Checks the list of points that CgmEllipsePoints makes from a centre and the ends of two
 * half-axes. A whole ellipse comes as four runs of equal length, so the first test finds its
 * landmarks by counting columns. The arc test looks at the two ends of the list, which the start
 * and end directions decide. The last test holds the limits: a half-axis without length, and the
 * size at which the columns become too many.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "imagefilters/VRSCgmEllipse.h"

// The point lists of ellipses of any rotation (y downwards).
namespace {

double Radius(POINT point, POINT centre) {
    return std::hypot(point.x - centre.x, point.y - centre.y);
}

} // namespace

TEST(CgmEllipsePoints, AnAxisAlignedEllipseStartsBelowTheCentreAndRunsCounterclockwise) {
    const POINT centre = {1000, 1000};
    std::vector<POINT> points;
    ASSERT_EQ(CgmEllipsePoints(centre, {1100, 1000}, {1000, 950}, {}, {}, points, CgmWholeEllipse), FilterSuccess);
    // The division into runs must be exact, or the indexes below miss the landmarks. With 101
    // columns the list has 404 points, and the top stands in it twice: at 201 as the end of the
    // second run and at 202 as the start of the third.
    ASSERT_EQ(points.size() % 4, 0u);
    const size_t columns = points.size() / 4;
    EXPECT_EQ(columns, 101u) << "u = 0 to 100 across the half-axis of 100";
    EXPECT_EQ(points[0].x, 1000);
    EXPECT_EQ(points[0].y, 1050) << "straight below the centre";
    EXPECT_EQ(points[columns - 1].x, 1100) << "then right along the lower side";
    EXPECT_EQ(points[2 * columns - 1].y, 950) << "and back along the upper side to the top";
    EXPECT_EQ(points[2 * columns].x, 1000) << "then the reflection from the top";
    EXPECT_EQ(points[2 * columns].y, 950);
    for (const POINT& point : points) {
        // Dividing by the half-axes maps the ellipse onto the unit circle. Points are whole
        // pixels: half a pixel off at the top changes the sum by about 2 * 0.5 / 50 = 0.02, within
        // the tolerance.
        const double dx = (point.x - centre.x) / 100.0;
        const double dy = (point.y - centre.y) / 50.0;
        EXPECT_NEAR(dx * dx + dy * dy, 1.0, 0.05) << point.x << ", " << point.y;
    }
}

// The half-axes are (100, 100) and (-50, 50) from the centre. They are perpendicular, so their
// lengths, 141.4 and 70.7, are also the largest and smallest distance of the outline from the
// centre.
TEST(CgmEllipsePoints, ARotatedEllipseKeepsItsHalfAxes) {
    const POINT centre = {500, 500};
    std::vector<POINT> points;
    ASSERT_EQ(CgmEllipsePoints(centre, {600, 600}, {450, 550}, {}, {}, points, CgmWholeEllipse), FilterSuccess);
    ASSERT_EQ(points.size() % 4, 0u);
    // Start values that the first point replaces. An empty list would pass the check of the size
    // but leave these, and both comparisons below would fail.
    double longest = 0;
    double shortest = 1e9;
    for (const POINT& point : points) {
        longest = std::max(longest, Radius(point, centre));
        shortest = std::min(shortest, Radius(point, centre));
    }
    EXPECT_NEAR(longest, std::hypot(100, 100), 2.0);
    EXPECT_NEAR(shortest, std::hypot(50, 50), 2.0);
}

TEST(CgmEllipsePoints, ArcsRunFromTheStartDirectionToTheEndDirection) {
    const POINT centre = {1000, 1000};
    struct Case {
        VRSCgmEllipseMode mode;
        VRSCgmVector start, end;
        POINT first, last;
    } cases[] = {
        // A quarter from straight right to straight up (y upwards in the vectors).
        {CgmOpenArc, {1, 0}, {0, 1}, {1100, 1000}, {1000, 950}},
        {CgmChordArc, {1, 0}, {0, 1}, {1100, 1000}, {1000, 950}},
        // Wrapping past the list's start below the centre.
        {CgmOpenArc, {-1, 0}, {1, 0}, {900, 1000}, {1100, 1000}},
    };
    // The vectors point upwards while the points run downwards, so the end direction (0, 1) is met
    // at y = 950. The last case goes counterclockwise from the left to the right and therefore
    // through the lowest point, where the whole list begins.
    for (const Case& c : cases) {
        std::vector<POINT> points;
        ASSERT_EQ(CgmEllipsePoints(centre, {1100, 1000}, {1000, 950}, c.start, c.end, points, c.mode), FilterSuccess);
        ASSERT_FALSE(points.empty());
        EXPECT_NEAR(points.front().x, c.first.x, 1);
        EXPECT_NEAR(points.front().y, c.first.y, 1);
        EXPECT_NEAR(points.back().x, c.last.x, 1);
        EXPECT_NEAR(points.back().y, c.last.y, 1);
    }
    std::vector<POINT> pie;
    ASSERT_EQ(CgmEllipsePoints(centre, {1100, 1000}, {1000, 950}, {1, 0}, {0, 1}, pie, CgmPieArc), FilterSuccess);
    EXPECT_EQ(pie.front().x, 1000) << "a pie starts at the centre";
    EXPECT_EQ(pie.front().y, 1000);
}

TEST(CgmEllipsePoints, FailsForAnEmptyDiameterOrTooManyColumns) {
    std::vector<POINT> points;
    const POINT centre = {10, 10};
    EXPECT_EQ(CgmEllipsePoints(centre, centre, {10, 20}, {}, {}, points, CgmWholeEllipse), FilterBadArgument);
    EXPECT_EQ(CgmEllipsePoints(centre, {20, 20}, centre, {}, {}, points, CgmWholeEllipse), FilterBadArgument);
    EXPECT_TRUE(points.empty());
    // Half-axes of 4095 take one column each: 4096 columns are too many.
    EXPECT_EQ(CgmEllipsePoints({0, 0}, {4095, 0}, {0, 4095}, {}, {}, points, CgmWholeEllipse), FilterBadArgument);
    // One unit less gives the columns 0 to 4094, which are 4095, and four runs of them make 16380
    // points.
    EXPECT_EQ(CgmEllipsePoints({0, 0}, {4094, 0}, {0, 4094}, {}, {}, points, CgmWholeEllipse), FilterSuccess);
    EXPECT_EQ(points.size(), 4u * 4095);
}
