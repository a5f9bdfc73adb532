/*
 * Checks which mask pixels an effect has revealed after a given step, for a mode that scatters
 * pixels over cells and for modes that draw lines. A test builds a probe from a rect and fields,
 * starts the effect, draws up to a step and then reads the mask, by counting white pixels or as a
 * text picture. Mask coordinates begin at (0, 0) wherever the rect lies. The last test compares
 * step totals and modal support by mode number.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/VRSRandom.h"
#include "presentation/effects/VRSPixelFX.h"
#include "tests/support/EffectProbe.h"

namespace {

using Fields = VRSPixelFX::PixelFXProperties::Fields;

// The white pixels of the mask inside the rect (x0, y0) to (x1, y1).
int WhiteIn(const VRSMaskBitmap& mask, int x0, int y0, int x1, int y1) {
    // x1 and y1 are excluded, so adjoining rects share no pixel; each comparison adds 0 or 1.
    int white = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            white += GetPixel(mask.GetDC(), x, y) == RGB(255, 255, 255);
    return white;
}

} // namespace

// 40 x 20 takes 3 x 2 cells of 16; each step sets one more pixel of every
// cell, and 256 steps set every pixel once.
TEST(PixelFX, DissolveSetsOnePixelOfEveryCellEachStep) {
    VRSRandom::Seed(7);
    EffectProbe<VRSPixelFX> probe({10, 5, 50, 25}, Fields{500, VRSPixelFX::Dissolve});
    probe.fx.Start(false);
    EXPECT_EQ(probe.fx.GetStepCount(), 256);
    EXPECT_EQ(probe.fx.GetCellsAcross(), 3);
    EXPECT_EQ(probe.fx.GetCellCount(), 6);
    const VRSMaskBitmap& mask = *probe.fx.GetMask();
    EXPECT_EQ(WhiteIn(mask, 0, 0, 40, 20), 0);
    // The steps jump, so one call has to catch up on those between: from 1 to 17 it adds 16 pixels
    // to each whole cell.
    for (int step : {1, 17, 128, 255, 256}) {
        probe.fx.DrawStep(step);
        EXPECT_EQ(WhiteIn(mask, 0, 0, 16, 16), step) << "a whole cell at step " << step;
        EXPECT_EQ(WhiteIn(mask, 16, 0, 32, 16), step) << "its neighbour at step " << step;
    }
    // The third column of cells is cut to 8 pixels and the second row to 4, so the total is 40 x
    // 20 = 800 and not 6 x 256.
    EXPECT_EQ(WhiteIn(mask, 0, 0, 40, 20), 800);
}

// Backward, the mask starts opaque and the same walk clears it.
TEST(PixelFX, DissolveBackwardClearsTheMask) {
    EffectProbe<VRSPixelFX> probe({0, 0, 40, 20}, Fields{500, VRSPixelFX::Dissolve});
    probe.fx.Start(true);
    const VRSMaskBitmap& mask = *probe.fx.GetMask();
    EXPECT_EQ(WhiteIn(mask, 0, 0, 40, 20), 800);
    probe.fx.DrawStep(100);
    EXPECT_EQ(WhiteIn(mask, 0, 0, 16, 16), 156);
    probe.fx.DrawStep(256);
    EXPECT_EQ(WhiteIn(mask, 0, 0, 40, 20), 0);
}

struct LineCase {
    const char* name;
    uint8_t mode;
    int32_t step; // drawn up to here
    const char* mask;
};

// The rect is 8 x 5. Interlace draws every fourth line at once: columns 0 and 4, then rows 0 and
// 4, then columns 1 and 5, so 4 + 4 steps finish it. Sweep follows the same order with one line a
// step, so 8 columns and 5 rows take 13.
const LineCase lineCases[] = {
    {"InterlaceFirstColumns", VRSPixelFX::Interlace, 1, "#...#...\n#...#...\n#...#...\n#...#...\n#...#...\n"},
    {"InterlaceThenRows", VRSPixelFX::Interlace, 2, "########\n#...#...\n#...#...\n#...#...\n########\n"},
    {"InterlaceColumnsOneFurther", VRSPixelFX::Interlace, 3, "########\n##..##..\n##..##..\n##..##..\n########\n"},
    {"InterlaceWhole", VRSPixelFX::Interlace, 8, "########\n########\n########\n########\n########\n"},
    {"SweepColumnsFirst", VRSPixelFX::Sweep, 2, "#...#...\n#...#...\n#...#...\n#...#...\n#...#...\n"},
    {"SweepThenRows", VRSPixelFX::Sweep, 4, "########\n#...#...\n#...#...\n#...#...\n########\n"},
    {"SweepThenTheNextColumns", VRSPixelFX::Sweep, 6, "########\n##..##..\n##..##..\n##..##..\n########\n"},
    {"SweepWhole", VRSPixelFX::Sweep, 13, "########\n########\n########\n########\n########\n"},
    {"WholeModeDrawsNothing", VRSPixelFX::Whole, 40, "........\n........\n........\n........\n........\n"},
    {"ModesAboveDrawNothing", 5, 8, "........\n........\n........\n........\n........\n"},
};

class PixelLines : public testing::TestWithParam<LineCase> {};

TEST_P(PixelLines, RevealTheirLinesInOrder) {
    const LineCase& c = GetParam();
    EffectProbe<VRSPixelFX> probe({2, 3, 10, 8}, Fields{500, c.mode});
    probe.fx.Start(false);
    probe.fx.DrawStep(c.step);
    EXPECT_EQ(MaskPicture(*probe.fx.GetMask()), c.mask);
}

INSTANTIATE_TEST_SUITE_P(Cases, PixelLines, testing::ValuesIn(lineCases),
                         [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(PixelFX, StepTotalsAndModalRunsByMode) {
    struct Expected {
        uint8_t mode;
        int32_t steps;
        bool modal;
    };
    // On this 8 x 5 rect, 13 is the columns plus the rows and 40 is the number of pixels. Modes 0
    // and 4 share a total of 256 but differ in modal support.
    for (const Expected& e : {Expected{0, 256, false}, Expected{1, 8, true}, Expected{2, 13, true},
                              Expected{3, 40, true}, Expected{4, 256, true}, Expected{6, 13, true}}) {
        EffectProbe<VRSPixelFX> probe({0, 0, 8, 5}, Fields{500, e.mode});
        probe.fx.Start(false);
        // The cast prints the mode as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(probe.fx.GetStepCount(), e.steps) << int(e.mode);
        EXPECT_EQ(probe.fx.SupportsModal(true), e.modal) << int(e.mode);
        EXPECT_EQ(probe.fx.SupportsModal(false), e.modal) << int(e.mode);
    }
}
