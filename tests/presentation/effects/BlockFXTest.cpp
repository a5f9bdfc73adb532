#include <gtest/gtest.h>

#include <string>

#include "presentation/effects/VRSBlockFX.h"
#include "tests/support/EffectProbe.h"
#include "tests/support/ModalReveal.h"

namespace {

using Fields = VRSBlockFX::BlockFXProperties::Fields;

} // namespace

// Order 6 on 3 x 2 cells of a 7 x 4 rect: the cells split the rect as
// evenly as the grid allows (columns 0-1, 2-3, 4-6; rows 0-1, 2-3), and
// each step fills the next cell in the mask.
TEST(BlockFX, StepsFillTheCellsInTheirOrder) {
    EffectProbe<VRSBlockFX> probe({3, 2, 10, 6}, Fields{3, 2, 500, 6});
    probe.fx.Start(false);
    EXPECT_EQ(probe.fx.GetStepCount(), 6);
    EXPECT_EQ(probe.fx.GetStepIncrement(), 1);
    const VRSMaskBitmap& mask = *probe.fx.GetMask();
    EXPECT_EQ(MaskPicture(mask), ".......\n.......\n.......\n.......\n");
    probe.fx.DrawStep(1);
    EXPECT_EQ(MaskPicture(mask), "##.....\n##.....\n.......\n.......\n");
    probe.fx.DrawStep(3);
    EXPECT_EQ(MaskPicture(mask), "##.....\n##.....\n####...\n####...\n");
    probe.fx.DrawStep(6);
    EXPECT_EQ(MaskPicture(mask), "#######\n#######\n#######\n#######\n");
}

// Reversed, the mask starts opaque and the cells clear it.
TEST(BlockFX, ReversedCellsClearTheMask) {
    EffectProbe<VRSBlockFX> probe({0, 0, 4, 2}, Fields{2, 1, 500, 4});
    probe.fx.Start(true);
    const VRSMaskBitmap& mask = *probe.fx.GetMask();
    EXPECT_EQ(MaskPicture(mask), "####\n####\n");
    probe.fx.DrawStep(1);
    EXPECT_EQ(MaskPicture(mask), "..##\n..##\n");
}

// An order above 10 fills its first cell at every step and no other.
TEST(BlockFX, AnOrderAboveTenNeverAdvances) {
    EffectProbe<VRSBlockFX> probe({0, 0, 4, 2}, Fields{2, 2, 500, 12});
    probe.fx.Start(false);
    probe.fx.DrawStep(4);
    EXPECT_EQ(MaskPicture(*probe.fx.GetMask()), "##..\n....\n");
}

// Columns and rows are held within 1 .. the rect's width and height when
// the effect starts: none or fewer would divide by zero, and a count from
// the file would ask for as many cells.
TEST(BlockFX, TheGridIsHeldToTheRect) {
    struct Case {
        int32_t columns, rows;
        int32_t heldColumns, heldRows;
    };
    for (const Case& c : {Case{0, -3, 1, 1}, Case{2'000'000'000, 2'000'000'000, 8, 5}, Case{3, 4, 3, 4},
                          Case{-2'000'000'000, 9, 1, 5}}) {
        EffectProbe<VRSBlockFX> probe({0, 0, 8, 5}, Fields{c.columns, c.rows, 500, 10});
        probe.fx.Start(false);
        EXPECT_EQ(probe.fx.GetColumns(), c.heldColumns) << c.columns;
        EXPECT_EQ(probe.fx.GetRows(), c.heldRows) << c.rows;
        EXPECT_EQ(probe.fx.GetStepCount(), c.heldColumns * c.heldRows);
        probe.fx.DrawStep(probe.fx.GetStepCount());
        EXPECT_EQ(MaskPicture(*probe.fx.GetMask()), "########\n########\n########\n########\n########\n");
    }
}

// The step total is the cell count; the increment a hundredth of it, plus one.
TEST(BlockFX, StepsAreTheCells) {
    EffectProbe<VRSBlockFX> probe({0, 0, 40, 30}, Fields{20, 15, 500, 0});
    probe.fx.Start(false);
    EXPECT_EQ(probe.fx.GetStepCount(), 300);
    EXPECT_EQ(probe.fx.GetStepIncrement(), 4);
    EXPECT_TRUE(probe.fx.SupportsModal(true));
}

// Modally every cell is drawn onto the view as it comes: without a duration
// all of them at once, the whole new picture; an order that never advances
// draws its first cell alone, the rest is left to the page's next showing.
TEST(BlockFX, ModallyTheCellsAreDrawnOntoTheView) {
    EXPECT_EQ(ModalReveal<VRSBlockFX>({0, 0, 6, 3}, Fields{3, 2, 0, 10}), "######\n######\n######\n");
    EXPECT_EQ(ModalReveal<VRSBlockFX>({0, 0, 6, 3}, Fields{3, 2, 0, 11}), "##....\n......\n......\n");
}
