#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/VRSRandom.h"
#include "presentation/effects/VRSJigsawFX.h"
#include "tests/support/EffectProbe.h"
#include "tests/support/ModalReveal.h"

namespace {

using Fields = VRSBlockFX::BlockFXProperties::Fields;

// A jigsaw whose pieces a test draws one by one.
class PieceByPiece : public VRSJigsawFX {
public:
    using VRSJigsawFX::DrawCell;
    using VRSJigsawFX::VRSJigsawFX;
};

// The effect's mask after only the piece (column, row) of a grid is drawn,
// with the knobs of the seed.
std::string PieceAlone(const VRSRect& rect, int32_t columns, int32_t rows, int32_t column, int32_t row,
                       int32_t seed) {
    EffectProbe<PieceByPiece> probe(rect, Fields{columns, rows, 500, 0});
    VRSRandom::Seed(seed);
    probe.fx.Start(false);
    probe.fx.DrawCell(column, row);
    return MaskPicture(*probe.fx.GetMask());
}

// 2 x 2 pieces of 20 x 12 over a 40 x 24 rect: the margins are 10 and 6.
constexpr VRSRect Grid{0, 0, 40, 24};

} // namespace

TEST(JigsawFX, PiecesTakeTheCellSizeRoundedUpAndHalfOfItAsMargin) {
    EffectProbe<VRSJigsawFX> probe({0, 0, 41, 23}, Fields{2, 2, 500, 0});
    probe.fx.Start(false);
    EXPECT_EQ(probe.fx.GetCellWidth(), 21);
    EXPECT_EQ(probe.fx.GetCellHeight(), 12);
    ASSERT_NE(probe.fx.GetPieceMask(), nullptr);
    EXPECT_EQ(probe.fx.GetPieceMask()->GetWidth(), 21 + 2 * 11);
    EXPECT_EQ(probe.fx.GetPieceMask()->GetHeight(), 12 + 2 * 6);
    EXPECT_EQ(probe.fx.GetStepCount(), 4);
}

// Neighbouring pieces fit exactly, whichever way the knobs point: no pixel
// belongs to two pieces side by side or one above the other, and together
// the pieces cover the rect. (Diagonal neighbours may share the pixel
// where their cut lines meet.)
TEST(JigsawFX, NeighbouringPiecesFitExactly) {
    const std::pair<int, int> neighbours[] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}};
    for (int32_t seed : {1, 2, 3, 42, 1000}) {
        std::vector<std::string> pieces;
        for (int32_t row = 0; row < 2; ++row)
            for (int32_t column = 0; column < 2; ++column)
                pieces.push_back(PieceAlone(Grid, 2, 2, column, row, seed));
        for (size_t i = 0; i < pieces[0].size(); ++i) {
            if (pieces[0][i] == '\n')
                continue;
            bool owned = false;
            for (const std::string& piece : pieces)
                owned = owned || piece[i] == '#';
            ASSERT_TRUE(owned) << "seed " << seed << " at " << i % 41 << "," << i / 41;
            for (const auto& [a, b] : neighbours)
                ASSERT_FALSE(pieces[a][i] == '#' && pieces[b][i] == '#')
                    << "seed " << seed << ", pieces " << a << " and " << b << " at " << i % 41 << "," << i / 41;
        }
    }
}

// A piece keeps straight edges and its corner where the grid ends: the top
// left piece fills the rect's top row and left column up to where its
// inner cuts begin.
TEST(JigsawFX, EdgePiecesKeepStraightOuterEdges) {
    const std::string piece = PieceAlone(Grid, 2, 2, 0, 0, 7);
    const auto at = [&](int x, int y) { return piece[size_t(y) * 41 + size_t(x)]; };
    for (int x = 0; x < 20 - 10; ++x)
        EXPECT_EQ(at(x, 0), '#') << x;
    for (int y = 0; y < 12 - 6; ++y)
        EXPECT_EQ(at(0, y), '#') << y;
    EXPECT_EQ(at(39, 23), '.');
}

// A single piece is the whole rect.
TEST(JigsawFX, OnePieceIsTheWholeRect) {
    EXPECT_EQ(PieceAlone({0, 0, 6, 3}, 1, 1, 0, 0, 1), "######\n######\n######\n");
}

// Reversed, the mask starts opaque and each piece clears its shape; all of
// them clear it all.
TEST(JigsawFX, ReversedPiecesClearTheMask) {
    EffectProbe<VRSJigsawFX> probe(Grid, Fields{2, 2, 500, 6});
    probe.fx.Start(true);
    const VRSMaskBitmap& mask = *probe.fx.GetMask();
    EXPECT_EQ(MaskPicture(mask).find('.'), std::string::npos);
    probe.fx.DrawStep(4);
    EXPECT_EQ(MaskPicture(mask).find('#'), std::string::npos);
}

// Modally every piece is copied onto the view through its mask, within the
// rect: all of them together draw the whole new picture.
TEST(JigsawFX, ModallyThePiecesAreDrawnOntoTheView) {
    std::string whole;
    for (int row = 0; row < 24; ++row)
        whole += std::string(40, '#') + "\n";
    EXPECT_EQ(ModalReveal<VRSJigsawFX>(Grid, Fields{2, 2, 0, 10}), whole);
}
