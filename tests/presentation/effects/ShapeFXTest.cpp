#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "presentation/effects/VRSPlayerFXManager.h"
#include "presentation/effects/VRSShapeFX.h"
#include "tests/support/EffectProbe.h"
#include "tests/support/ModalReveal.h"

namespace {

using Fields = VRSShapeFX::ShapeFXProperties::Fields;

Fields Shape(uint8_t shape, int16_t points = 5, int32_t rotation = 0, int32_t columns = 1, int32_t rows = 1) {
    return Fields{shape, 256, points, columns, rows, rotation, 500};
}

} // namespace

// Points outside 0 .. 50, and 1 or 2, give triangles; columns and rows
// outside 1 .. 100 give one.
TEST(ShapeFX, TheRecordIsHeldWhenTheEffectIsMade) {
    struct Case {
        int16_t points;
        int32_t columns, rows;
        int32_t heldPoints, heldColumns, heldRows;
    };
    for (const Case& c : {Case{60, 0, 101, 3, 1, 1}, Case{-1, -5, 100, 3, 1, 100}, Case{1, 1, 1, 3, 1, 1},
                          Case{2, 7, 3, 3, 7, 3}, Case{0, 1, 1, 0, 1, 1}, Case{50, 100, 2, 50, 100, 2}}) {
        EffectProbe<VRSShapeFX> probe({0, 0, 40, 30}, Shape(VRSShapeFX::Polygons, c.points, 0, c.columns, c.rows));
        EXPECT_EQ(probe.fx.GetPoints(), c.heldPoints) << c.points;
        EXPECT_EQ(probe.fx.GetColumns(), c.heldColumns) << c.columns;
        EXPECT_EQ(probe.fx.GetRows(), c.heldRows) << c.rows;
    }
}

// Made without a record, "Shape" takes the record's first values: 500 ms
// and a ratio of 256 (a record read short has 1000 ms and 0).
TEST(ShapeFX, WithoutARecordTheConstructorsDefaults) {
    VRSPlayerFXManager manager;
    std::unique_ptr<VRSFX> made = manager.CreateEffect(VRSFXParams(VRSString("Shape")), nullptr, nullptr, nullptr);
    auto* shape = dynamic_cast<VRSShapeFX*>(made.get());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetDuration(), 500u);
    EXPECT_EQ(shape->GetStarRatio(), 256);
    EXPECT_EQ(shape->GetPoints(), 5);
}

// Five steps a pixel of the longer side of a cell; a rect smaller than the
// grid has none, and ends at once.
TEST(ShapeFX, StepsByTheCellSize) {
    struct Case {
        VRSRect rect;
        int32_t columns, rows, steps;
    };
    for (const Case& c : {Case{{0, 0, 40, 30}, 1, 1, 200}, Case{{0, 0, 40, 30}, 4, 3, 50},
                          Case{{0, 0, 3, 2}, 4, 3, 0}, Case{{5, 5, 5, 5}, 1, 1, 0}}) {
        EffectProbe<VRSShapeFX> probe(c.rect, Shape(VRSShapeFX::Circles, 5, 0, c.columns, c.rows));
        probe.fx.Start(false);
        EXPECT_EQ(probe.fx.GetStepCount(), c.steps) << c.columns << " x " << c.rows;
        EXPECT_EQ(probe.fx.GetStepIncrement(), 5);
        probe.fx.DrawStep(0);
        probe.fx.DrawStep(c.steps);
    }
}

// The growing box of step 100 of 200 is 20 x 15 in the middle of the 40 x
// 30 rect; its circle of radius (25 + 1) / 2 is the shapes box; at the end
// the circle covers the rect, and the box is the rect.
TEST(ShapeFX, CircleBoxesPerStep) {
    EffectProbe<VRSShapeFX> probe({0, 0, 40, 30}, Shape(VRSShapeFX::Circles));
    probe.fx.Start(false);
    EXPECT_EQ(probe.fx.GetShapesBox(), VRSRect(0, 0, 40, 30));
    probe.fx.DrawStep(100);
    EXPECT_EQ(probe.fx.GetShapesBox(), VRSRect(7, 1, 33, 27));
    const std::string mask = MaskPicture(*probe.fx.GetMask());
    EXPECT_EQ(mask[14 * 41 + 20], '#');
    EXPECT_EQ(mask[0], '.');
    probe.fx.DrawStep(200);
    EXPECT_EQ(probe.fx.GetShapesBox(), VRSRect(0, 0, 40, 30));
    EXPECT_EQ(MaskPicture(*probe.fx.GetMask()).find('.'), std::string::npos);
}

// A circle turned is the same circle.
TEST(ShapeFX, CirclesAreUnchangedByRotation) {
    EffectProbe<VRSShapeFX> still({0, 0, 40, 30}, Shape(VRSShapeFX::Circles, 5, 0, 2, 1));
    EffectProbe<VRSShapeFX> turning({0, 0, 40, 30}, Shape(VRSShapeFX::Circles, 5, 270, 2, 1));
    for (auto* fx : {&still.fx, &turning.fx}) {
        fx->Start(false);
        fx->DrawStep(70);
    }
    EXPECT_EQ(MaskPicture(*still.fx.GetMask()), MaskPicture(*turning.fx.GetMask()));
}

// A rotation of 360 turns a triangle once over the transition: halfway it
// points down where the still one points up, and at the end both agree.
TEST(ShapeFX, ARotationOf360TurnsAPolygonOnce) {
    EffectProbe<VRSShapeFX> still({0, 0, 40, 40}, Shape(VRSShapeFX::Polygons, 3, 0));
    EffectProbe<VRSShapeFX> turning({0, 0, 40, 40}, Shape(VRSShapeFX::Polygons, 3, 360));
    for (auto* fx : {&still.fx, &turning.fx}) {
        fx->Start(false);
        fx->DrawStep(100);
    }
    ASSERT_EQ(still.fx.GetCorners().size(), 3u);
    const POINT up = still.fx.GetCorners()[0];
    const POINT down = turning.fx.GetCorners()[0];
    EXPECT_EQ(up.x, 20);
    EXPECT_LT(up.y, 20);
    EXPECT_EQ(down.x, 20);
    EXPECT_GT(down.y, 20);
    EXPECT_EQ(up.y - 20, 20 - down.y);
    for (auto* fx : {&still.fx, &turning.fx})
        fx->DrawStep(200);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_LE(std::abs(still.fx.GetCorners()[i].x - turning.fx.GetCorners()[i].x), 1) << i;
        EXPECT_LE(std::abs(still.fx.GetCorners()[i].y - turning.fx.GetCorners()[i].y), 1) << i;
    }
}

// A polygon encloses the circle of its box: a square of the box's diagonal
// d has corners d / 2 / cos 45 degrees from the centre. Its box holds it.
TEST(ShapeFX, PolygonsEncloseTheirBoxesCircle) {
    EffectProbe<VRSShapeFX> probe({0, 0, 40, 40}, Shape(VRSShapeFX::Polygons, 4));
    probe.fx.Start(false);
    probe.fx.DrawStep(100);
    // The box is 20 x 20 at (10, 10): d = 28.28, the corners 20 away.
    const POINT top = probe.fx.GetCorners()[0];
    EXPECT_EQ(top.x, 20);
    EXPECT_EQ(top.y, 0);
    EXPECT_EQ(probe.fx.GetShapesBox(), VRSRect(0, 0, 40, 40));
}

// Stars alternate between the outer radius, (1 + ratio / 256) times the
// inner, and the inner one; points 1 and 2 draw triangles and stars of 3.
TEST(ShapeFX, StarsAlternateTwoRadii) {
    EffectProbe<VRSShapeFX> star({0, 0, 40, 40}, Fields{VRSShapeFX::Stars, 256, 5, 1, 1, 0, 500});
    star.fx.Start(false);
    star.fx.DrawStep(200);
    ASSERT_EQ(star.fx.GetCorners().size(), 10u);
    // The box is the rect: d / 2 = 28.28, the outer radius twice that.
    EXPECT_EQ(star.fx.GetCorners()[0].y, 20 - 56);
    EXPECT_EQ(star.fx.GetShapesBox(), VRSRect(0, 0, 40, 40));
    EffectProbe<VRSShapeFX> thin({0, 0, 40, 40}, Fields{VRSShapeFX::Stars, 256, 2, 1, 1, 0, 500});
    thin.fx.Start(false);
    thin.fx.DrawStep(100);
    EXPECT_EQ(thin.fx.GetCorners().size(), 6u);
}

// A shape kind above 2, or no points, draws nothing.
TEST(ShapeFX, UnknownShapesAndNoPointsDrawNothing) {
    for (const Fields& fields : {Shape(3), Shape(VRSShapeFX::Polygons, 0), Shape(VRSShapeFX::Stars, 0)}) {
        EffectProbe<VRSShapeFX> probe({0, 0, 8, 4}, fields);
        probe.fx.Start(false);
        probe.fx.DrawStep(30);
        EXPECT_EQ(MaskPicture(*probe.fx.GetMask()), "........\n........\n........\n........\n");
    }
}

// Reversed, the shapes shrink from the whole rect.
TEST(ShapeFX, ReversedShapesShrink) {
    EffectProbe<VRSShapeFX> probe({0, 0, 40, 30}, Shape(VRSShapeFX::Circles));
    probe.fx.Start(true);
    probe.fx.DrawStep(100);
    EXPECT_EQ(probe.fx.GetShapesBox(), VRSRect(7, 1, 33, 27));
    probe.fx.DrawStep(200);
    EXPECT_EQ(MaskPicture(*probe.fx.GetMask()).find('#'), std::string::npos);
}

// Modally, without a duration, the last step's shapes cover their cells:
// circles and stars draw the whole new picture onto the view.
TEST(ShapeFX, ModallyTheLastShapesShowTheWholePicture) {
    const std::string whole = "########\n########\n########\n########\n";
    EXPECT_EQ(ModalReveal<VRSShapeFX>({0, 0, 8, 4}, Fields{VRSShapeFX::Circles, 256, 5, 2, 1, 0, 0}), whole);
    EXPECT_EQ(ModalReveal<VRSShapeFX>({0, 0, 8, 4}, Fields{VRSShapeFX::Stars, 256, 5, 1, 1, 90, 0}), whole);
}
