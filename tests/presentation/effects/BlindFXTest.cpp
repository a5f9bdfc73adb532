#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "presentation/effects/VRSBlindFX.h"
#include "tests/support/EffectProbe.h"

namespace {

using Fields = VRSBlindFX::BlindFXProperties::Fields;
using Piece = VRSBlindFX::Piece;

struct BlindCase {
    const char* name;
    Fields fields; // count, mode, duration, keep content, vertical
    VRSRect rect;
    int32_t opening;
    int32_t blindWidth;
    std::vector<Piece> firstPieces; // the first two, or all when fewer
    size_t pieceCount;
};

const BlindCase blindCases[] = {
    {"LeadingEdge", {4, 0, 500, 1, 1}, {0, 0, 400, 30}, 10, 100,
     {{{0, 0, 10, 30}, 0}, {{100, 0, 110, 30}, 0}}, 4},
    {"TrailingEdgeSlidingIn", {4, 1, 500, 0, 1}, {0, 0, 400, 30}, 10, 100,
     {{{90, 0, 100, 30}, -90}, {{190, 0, 200, 30}, -90}}, 4},
    {"FromTheMiddle", {4, 2, 500, 1, 1}, {0, 0, 400, 30}, 20, 50,
     {{{50, 0, 70, 30}, 0}, {{30, 0, 50, 30}, 0}}, 8},
    {"FromTheMiddleSlidingIn", {4, 2, 500, 0, 1}, {0, 0, 400, 30}, 20, 50,
     {{{50, 0, 70, 30}, 30}, {{30, 0, 50, 30}, -30}}, 8},
    {"FromBothEdges", {2, 3, 500, 1, 1}, {0, 0, 400, 30}, 5, 100,
     {{{0, 0, 5, 30}, 0}, {{195, 0, 200, 30}, 0}}, 4},
    {"HorizontalBlindsOpenDownwards", {2, 0, 500, 1, 0}, {10, 20, 50, 120}, 7, 50,
     {{{10, 20, 50, 27}, 0}, {{10, 70, 50, 77}, 0}}, 2},
    {"ClosedHasNoPieces", {4, 2, 500, 1, 1}, {0, 0, 400, 30}, 0, 50, {}, 0},
    {"NoBlindsMakeOne", {0, 0, 500, 1, 1}, {0, 0, 400, 30}, 10, 400, {{{0, 0, 10, 30}, 0}}, 1},
    {"ANegativeCountMakesOne", {-3, 2, 500, 1, 1}, {0, 0, 400, 30}, 10, 200,
     {{{200, 0, 210, 30}, 0}, {{190, 0, 200, 30}, 0}}, 2},
};

class BlindPieces : public testing::TestWithParam<BlindCase> {};

} // namespace

TEST_P(BlindPieces, OpenWhereTheirModeSays) {
    const BlindCase& c = GetParam();
    EffectProbe<VRSBlindFX> probe(c.rect, c.fields);
    probe.fx.Start(false);
    EXPECT_EQ(probe.fx.GetBlindWidth(), c.blindWidth);
    EXPECT_EQ(probe.fx.GetStepCount(), c.blindWidth);
    const std::vector<Piece> pieces = probe.fx.Pieces(c.opening);
    EXPECT_EQ(pieces.size(), c.pieceCount);
    for (size_t i = 0; i < c.firstPieces.size() && i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].rect, c.firstPieces[i].rect) << "piece " << i;
        EXPECT_EQ(pieces[i].contentOffset, c.firstPieces[i].contentOffset) << "piece " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlindPieces, testing::ValuesIn(blindCases),
                         [](const testing::TestParamInfo<BlindCase>& info) { return info.param.name; });

// Stepped, each step invalidates the pieces of the larger of the old and
// new opening, so a closing blind repaints what it leaves.
TEST(BlindFX, StepsInvalidateTheLargerOpening) {
    EffectProbe<VRSBlindFX> probe({0, 0, 400, 30}, Fields{4, 0, 500, 1, 1});
    probe.fx.Start(true);
    probe.view.Flush();
    probe.fx.DrawStep(40);
    ASSERT_FALSE(probe.view.GetDirtyRects().empty());
    EXPECT_EQ(probe.view.GetDirtyRects().front(), VRSRect(0, 0, 60, 30));
    probe.view.Flush();
    probe.fx.DrawStep(90);
    EXPECT_EQ(probe.view.GetDirtyRects().front(), VRSRect(0, 0, 60, 30));
}

// The last step opens every piece by the blind width: over a height that
// the count does not divide (479 is prime), blinds of a pixel more than
// others still close up, in every mode, and no row of the old picture
// stays.
TEST(BlindFX, TheLastStepOfEveryCountLeavesNoRowUncovered) {
    const VRSRect rect(0, 0, 16, 479);
    for (uint8_t mode = 0; mode <= 3; ++mode)
        for (int16_t count = 1; count <= 64; ++count) {
            EffectProbe<VRSBlindFX> probe(rect, Fields{count, mode, 500, 1, 0});
            probe.fx.Start(false);
            std::vector<bool> covered(size_t(rect.bottom), false);
            for (const Piece& piece : probe.fx.Pieces(probe.fx.GetStepCount()))
                for (int32_t y = std::max(piece.rect.top, rect.top); y < std::min(piece.rect.bottom, rect.bottom); ++y)
                    covered[size_t(y)] = true;
            EXPECT_EQ(std::count(covered.begin(), covered.end(), false), 0) << "mode " << int(mode) << ", " << count
                                                                            << " blinds";
        }
}
