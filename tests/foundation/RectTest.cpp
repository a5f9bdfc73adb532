/*
 * Checks the rectangle's geometry, copying and reading against worked numbers. Intersecting,
 * fitting, containing and reading run over tables, one loop a table, and a failing row is told by
 * its rectangles or numbers; the other operations are checked in short sequences where one call
 * works on the result of the last. The reading test differs from the rest: it first writes a
 * record with PublicationWriter, shortens it, and opens it through TestPublication.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "foundation/VRSRect.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TestPublication.h"

// GoogleTest finds this by argument-dependent lookup, so it stands in the namespace of VRSRect and
// not in the unnamed one below.
static void PrintTo(const VRSRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

struct IntersectCase {
    VRSRect a, b;
    bool intersects;
    // All zero when the two do not intersect: the result is cleared, not left as it was.
    VRSRect expected;
};

// An intersection takes the larger left and top and the smaller right and bottom: the first row
// gives 5,5,10,10. Touching rectangles share no pixel, since left and right both come out as 10.
// In the last row the outer edges lie further apart than 32 bits can tell, so an answer taken from
// their difference would overflow.
const IntersectCase intersectCases[] = {
    {{0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}},
    {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {0, 0, 0, 0}},  // touching side by side
    {{0, 0, 10, 10}, {0, 10, 10, 20}, false, {0, 0, 0, 0}},  // touching one above the other
    {{0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}},      // contained
    {{0, 0, 10, 10}, {30, 30, 40, 40}, false, {0, 0, 0, 0}},
    {{-5, -5, 5, 5}, {-10, 0, 0, 10}, true, {-5, 0, 0, 5}},
    {{0, 0, 10, 10}, {3, 3, 3, 8}, false, {0, 0, 0, 0}},     // empty inside
    {{INT32_MIN, 0, 0, 10}, {1, 0, INT32_MAX, 10}, false, {0, 0, 0, 0}},
};

TEST(VRSRect, IntersectTable) {
    for (const IntersectCase& c : intersectCases) {
        // Starts from sevens, so that an edge Intersect fails to write shows up even where zeros
        // are expected.
        VRSRect result(7, 7, 7, 7);
        EXPECT_EQ(result.Intersect(c.a, c.b), c.intersects) << ::testing::PrintToString(c.a);
        EXPECT_EQ(result, c.expected) << ::testing::PrintToString(c.a) << " and " << ::testing::PrintToString(c.b);
    }
}

TEST(VRSRect, IntersectIntoOneOfItsOperands) {
    VRSRect r(0, 0, 10, 10);
    // The destination is also an operand, so writing one edge must not spoil an input still needed
    // for another.
    EXPECT_TRUE(r.Intersect(r, VRSRect(5, -5, 15, 5)));
    EXPECT_EQ(r, VRSRect(5, 0, 10, 5));
}

TEST(VRSRect, UnionCountsAnEmptyRectangleLikeAnyOther) {
    VRSRect r;
    // The all-zero rectangle still pulls the left and top edges to 0; skipping it as empty would
    // give 5,6,10,12.
    r.Union(VRSRect(0, 0, 0, 0), VRSRect(5, 6, 10, 12));
    EXPECT_EQ(r, VRSRect(0, 0, 10, 12));
    r.Union(r, VRSRect(-3, 8, 4, 20));
    EXPECT_EQ(r, VRSRect(-3, 0, 10, 20));
}

struct FitCase {
    VRSRect rect, shape;
    // False keeps the left and top edges where they are; true shares the spare room between both
    // sides.
    bool centre;
    VRSRect expected;
};

// The first row fits a square into 200 by 100: the height limits it, the width becomes 100, and
// half of the spare 100 puts the left edge at 50. In the last row the height 42857 leaves 57143
// spare, half of which is 28571, so the bottom is 28571 + 42857 = 71428.
const FitCase fitCases[] = {
    {{0, 0, 200, 100}, {0, 0, 50, 50}, true, {50, 0, 150, 100}},
    {{0, 0, 200, 100}, {0, 0, 50, 50}, false, {0, 0, 100, 100}},
    {{0, 0, 100, 200}, {0, 0, 7, 7}, true, {0, 50, 100, 150}},
    {{10, 20, 211, 120}, {0, 0, 1, 1}, true, {60, 20, 160, 120}},      // odd spare width: half rounds down
    {{0, 0, 10, 10}, {0, 0, 3, 2}, true, {0, 2, 10, 8}},               // 10 * 2 / 3 truncates to 6
    {{0, 0, 40, 30}, {0, 0, 4, 3}, true, {0, 0, 40, 30}},              // same shape: unchanged
    {{0, 0, 200, 100}, {0, 0, 10, 0}, true, {100, 50, 100, 50}},       // other of zero height
    {{0, 0, 200, 100}, {0, 0, 0, 10}, false, {0, 0, 0, 0}},            // other of zero width
    // Products beyond 32 bits: 100000 * 30000 / 70000 = 42857.
    {{0, 0, 100000, 100000}, {0, 0, 70000, 30000}, true, {0, 28571, 100000, 71428}},
};

TEST(VRSRect, FitAspectTable) {
    for (const FitCase& c : fitCases) {
        VRSRect r = c.rect;
        r.FitAspect(c.shape, c.centre);
        EXPECT_EQ(r, c.expected) << ::testing::PrintToString(c.rect) << " to " << ::testing::PrintToString(c.shape)
                                 << (c.centre ? " centred" : "");
    }
}

TEST(VRSRect, FitAspectToZeroHeightLeavesZeroWidth) {
    VRSRect r(5, 5, 105, 55);
    r.FitAspect(VRSRect(0, 0, 30, 0), false);
    EXPECT_EQ(r.GetWidth(), 0);
}

TEST(VRSRect, OffsetLeavesTheSourceUnchanged) {
    const VRSRect r(1, 2, 11, 22);
    VRSRect moved;
    // Compares addresses: Offset must answer the very rectangle it was given to fill, not a copy.
    EXPECT_EQ(&r.Offset(moved, 10, -5), &moved);
    EXPECT_EQ(moved, VRSRect(11, -3, 21, 17));
    EXPECT_EQ(r, VRSRect(1, 2, 11, 22));
}

TEST(VRSRect, PointArithmeticAndInflateWorkInPlace) {
    VRSRect r(1, 2, 11, 22);
    r.AddPoint(5, 7);
    EXPECT_EQ(r, VRSRect(6, 9, 16, 29));
    r.SubtractPoint(6, 9);
    EXPECT_EQ(r, VRSRect(0, 0, 10, 20));
    // Each amount moves both opposite sides outwards, and a negative one inwards: the width grows
    // by 4 from 10, the height shrinks by 6 from 20.
    r.Inflate(2, -3);
    EXPECT_EQ(r, VRSRect(-2, 3, 12, 17));
    EXPECT_EQ(r.GetWidth(), 14);
    EXPECT_EQ(r.GetHeight(), 14);
}

TEST(VRSRect, ContainsTheLeftAndTopEdgesButNotTheRightAndBottom) {
    const VRSRect r(-2, 3, 4, 8);
    const struct {
        int32_t x, y;
        bool inside;
    } points[] = {{-2, 3, true}, {3, 7, true}, {4, 3, false}, {-2, 8, false}, {-3, 5, false}, {0, 2, false}};
    for (const auto& p : points)
        EXPECT_EQ(r.Contains(p.x, p.y), p.inside) << p.x << "," << p.y;
    EXPECT_FALSE(VRSRect(5, 5, 5, 9).Contains(5, 6)) << "an empty rectangle holds no point";
}

TEST(VRSRect, ContainsARectWithPixelsWhollyInside) {
    const VRSRect r(-2, 3, 4, 8);
    // Shared edges are allowed, but the inner rectangle must hold a pixel. The inside-out row
    // needs a test of its own order: each of its edges passes when compared only with the matching
    // edge of r.
    const struct {
        VRSRect other;
        bool inside;
    } cases[] = {
        {{-2, 3, 4, 8}, true},   // itself
        {{0, 4, 2, 6}, true},    // well inside
        {{-3, 3, 4, 8}, false},  // one column out on the left
        {{-2, 3, 5, 8}, false},  // one column out on the right
        {{-2, 2, 4, 8}, false},  // one row out at the top
        {{-2, 3, 4, 9}, false},  // one row out at the bottom
        {{0, 4, 0, 6}, false},   // no width
        {{0, 5, 2, 5}, false},   // no height
        {{3, 6, 1, 4}, false},   // turned inside out
        {{10, 10, 12, 12}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.Contains(c.other), c.inside) << ::testing::PrintToString(c.other);
}

TEST(VRSRect, CopyToAnswersTheOther) {
    const VRSRect r(1, 2, 3, 4);
    VRSRect other;
    EXPECT_EQ(&r.CopyTo(other), &other);
    EXPECT_EQ(other, r);
}

// Each field the record lacks becomes 0; a field cut in its middle is lacking too.
TEST(VRSRect, ReadGivesZeroForEveryMissingField) {
    struct Case {
        size_t droppedBytes;
        VRSRect expected;
    };
    // Four fields of four bytes make up the record. Dropping 6 of its 16 bytes leaves 10: two
    // whole fields and half of the third, which must read as 0 and not as a part of 300.
    const Case cases[] = {
        {0, {-1, 2, 300, 40000}},
        {8, {-1, 2, 0, 0}},
        {6, {-1, 2, 0, 0}},
        {16, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PublicationWriter pub;
        pub.Slot(0).Data().Rect(-1, 2, 300, 40000).DropLast(c.droppedBytes);
        TestPublication file(pub);
        file.Open(SlotKey(0));
        // The nines show up if Read leaves a missing field untouched.
        VRSRect r(9, 9, 9, 9);
        r.Read(file.File());
        EXPECT_EQ(r, c.expected) << "dropped " << c.droppedBytes;
    }
}

} // namespace
