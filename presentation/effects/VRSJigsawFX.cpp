/*
 * Cuts the cells of a block transition into interlocking pieces and shows them one at a time.
 * Prepare works out the cell size, draws the random knob bits and builds one reusable cut mask for
 * each edge direction, plus a mask that holds a single piece. DrawCell has ShapePiece rebuild that
 * mask for the current cell, then either draws the new image through it (modal) or merges it into
 * the effect's mask. Neighbours agree on their shared edge because both look up the same random
 * bit. Finish drops the masks and bits, so Prepare has to run before pieces can appear again.
 */
#include "presentation/effects/VRSJigsawFX.h"

#include <algorithm>
#include <array>

#include "foundation/VRSRandom.h"
#include "graphics/VRSBitmapObjectSurface.h"
#include "graphics/VRSClipScope.h"
#include "graphics/VRSDrawContext.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
// Destination AND NOT source.
constexpr DWORD DSna = 0x00220326;
// One starting point and three more for each of four joined cubic curves: 1 + 3 * 4 = 13, a count
// PolyBezier accepts.
constexpr int32_t CutPoints = 13;

// The cut line's Bezier points across an edge of `across` pixels (the cut
// line at `margin`) and `along` pixels long; the knob bulges toward higher
// values across.
std::array<POINT, CutPoints> CutCurve(int32_t across, int32_t margin, int32_t along) {
    const int32_t a = across, d = along;
    // With across 100, margin 50 and along 120, the curves run from (50, 0) through (57, 39), (66,
    // 60) and (57, 81) to (50, 119). The furthest control point is at 68, so the knob stays inside
    // the margin a piece has beyond its cell.
    const std::array<int32_t, CutPoints> x = {margin,       a * 85 / 200, a * 93 / 200, a * 114 / 200, a * 113 / 200,
                                              a * 137 / 200, a * 133 / 200, a * 137 / 200, a * 113 / 200,
                                              a * 114 / 200, a * 93 / 200, a * 85 / 200, margin};
    // The second half mirrors the first as d - y, except that the line ends at d - 1, the last row
    // the mask has.
    const std::array<int32_t, CutPoints> y = {0,           d * 22 / 120,     d * 69 / 120,     d * 39 / 120,
                                              d * 37 / 120, d * 30 / 120,     d / 2,            d - d * 30 / 120,
                                              d - d * 37 / 120, d - d * 39 / 120, d - d * 69 / 120, d - d * 22 / 120,
                                              d - 1};
    std::array<POINT, CutPoints> points;
    for (int32_t i = 0; i < CutPoints; ++i)
        points[i] = {LONG(x[i]), LONG(y[i])};
    return points;
}

} // namespace

VRSJigsawFX::~VRSJigsawFX() = default;

// The stepped block has made its mask; a modal jigsaw has one as well.
void VRSJigsawFX::Prepare() {
    VRSBlockFX::Prepare();
    if (IsModal())
        MakeMask();
    const VRSRect& rect = Rect();
    const int32_t w = std::max(rect.GetWidth(), 0), h = std::max(rect.GetHeight(), 0);
    // Rounded up so that the cells cover the whole rect: 100 pixels in 8 columns give (100 + 7) /
    // 8 = 13, hence a margin of 7 and a piece 13 + 2 * 7 = 27 wide.
    cellWidth = (w + GetColumns() - 1) / GetColumns();
    cellHeight = (h + GetRows() - 1) / GetRows();
    marginX = (cellWidth + 1) / 2;
    marginY = (cellHeight + 1) / 2;
    knobs.resize(2 * size_t(GetRows()));
    for (uint32_t& word : knobs)
        word = uint32_t(VRSRandom::Next());
    // Dropped before the early return, so that an empty rect keeps no masks of an earlier size;
    // DrawCell takes a null piece mask to mean there is nothing to draw.
    verticalCut.reset();
    horizontalCut.reset();
    pieceMask.reset();
    if (cellWidth == 0 || cellHeight == 0)
        return;
    verticalCut = std::make_unique<VRSMaskBitmap>(cellWidth, cellHeight);
    MakeCutMask(*verticalCut, true);
    horizontalCut = std::make_unique<VRSMaskBitmap>(cellWidth, cellHeight);
    MakeCutMask(*horizontalCut, false);
    // A piece is its cell and a margin on each side: with an odd cell size
    // that is one pixel more than twice the cell.
    pieceMask = std::make_unique<VRSMaskBitmap>(cellWidth + 2 * marginX, cellHeight + 2 * marginY);
}

void VRSJigsawFX::Finish() {
    verticalCut.reset();
    horizontalCut.reset();
    pieceMask.reset();
    knobs.clear();
}

// The curve and the three other sides of the cut's white part, filled.
void VRSJigsawFX::MakeCutMask(VRSMaskBitmap& mask, bool vertical) const {
    const int32_t cw = cellWidth, ch = cellHeight;
    VRSDrawContext& canvas = mask.GetCanvas();
    canvas.ClearMask({0, 0, cw, ch});
    canvas.SetPen(White);
    canvas.SetBrush(White);
    std::array<POINT, CutPoints> curve = CutCurve(vertical ? cw : ch, vertical ? marginX : marginY, vertical ? ch : cw);
    // CutCurve works in across and along; swapping the coordinates turns the same line into a
    // horizontal cut whose knob points down.
    if (!vertical)
        for (POINT& point : curve)
            point = {point.y, point.x};
    canvas.PolyBezier(curve.data(), CutPoints);
    const int32_t tw = marginX, th = marginY;
    // These run from the curve's last point round to its first, closing the outline; a gap would
    // let the fill spill over the cut line.
    const std::array<POINT, 4> sides = vertical ? std::array<POINT, 4>{{{tw, ch - 1}, {0, ch - 1}, {0, 0}, {tw, 0}}}
                                                : std::array<POINT, 4>{{{cw - 1, th}, {cw - 1, 0}, {0, 0}, {0, th}}};
    canvas.Polyline(sides.data(), int32_t(sides.size()));
    // The outline lies on row 0 and column 0, so (1, 1) is the first pixel within it.
    canvas.FloodFill(1, 1, White);
}

bool VRSJigsawFX::KnobBit(int32_t word, int32_t bit) const {
    // Cuts 32 apart in a row share a bit; without the remainder the shift could reach the width of
    // the word, which is undefined.
    return (knobs[size_t(word)] >> (bit % 32)) & 1;
}

void VRSJigsawFX::DrawCell(int32_t column, int32_t row) {
    if (!pieceMask)
        return;
    const VRSRect cell = CellRect(column, row);
    // For cells at the border of the grid this reaches outside the effect's rect, which is why the
    // modal path clips.
    const VRSRect piece{cell.left - marginX, cell.top - marginY, cell.right + marginX, cell.bottom + marginY};
    ShapePiece(column, row, piece.GetWidth(), piece.GetHeight());
    VRSDrawContext& shape = pieceMask->GetCanvas();
    const VRSRect pieceArea{0, 0, piece.GetWidth(), piece.GetHeight()};
    if (IsModal()) {
        VRSDrawContext* target = NotifyCanvas();
        if (!target || !NewImage())
            return;
        const VRSClipScope targetClip(*target);
        target->SetClipRect(Rect());
        // The piece mask is read over the piece's rect of the new image.
        const VRSClipScope shapeOrigin(shape);
        // This origin must not outlast the piece: ShapePiece draws the next one from (0, 0).
        shape.SetOrigin(piece.left, piece.top);
        NewImage()->DrawTo(piece, piece, &shape, target, 0);
        return;
    }
    if (VRSMaskBitmap* mask = GetMask()) {
        // OR adds the piece and leaves what neighbours have already revealed in the overlapping
        // margins; in reverse, AND NOT takes away just the piece's white pixels.
        shape.CopyMaskTo(mask->GetCanvas(), pieceArea, piece, IsReversed() ? DSna : SRCPAINT);
        InvalidateInParent(piece);
    }
}

// Whole, less the corners between two neighbours, each inner edge cut
// with the knob or the hole its random bit gives.
void VRSJigsawFX::ShapePiece(int32_t k, int32_t r, int32_t pw, int32_t ph) {
    VRSDrawContext& shape = pieceMask->GetCanvas();
    const int32_t cw = cellWidth, ch = cellHeight, tw = marginX, th = marginY;
    const bool left = k > 0, right = k < GetColumns() - 1, up = r > 0, down = r < GetRows() - 1;
    // Starts all white because the steps below can only remove pixels. Margins at an outer edge of
    // the grid stay uncut.
    shape.FillMask({0, 0, pw, ph});
    // The edge cuts below span only the cell's own length, so they do not reach the corner
    // squares, which lie over the diagonal neighbours.
    if (left && up)
        shape.ClearMask({0, 0, tw, th});
    if (right && up)
        shape.ClearMask({pw - tw, 0, pw, th});
    if (left && down)
        shape.ClearMask({0, ph - th, tw, ph});
    if (right && down)
        shape.ClearMask({pw - tw, ph - th, pw, ph});
    VRSDrawContext& vertical = verticalCut->GetCanvas();
    VRSDrawContext& horizontal = horizontalCut->GetCanvas();
    const VRSRect straight{0, 0, cw, ch};
    // A right side smaller than the left gives a negative width, which flips the cut: the white
    // part is then on the right and its knob points left.
    const VRSRect mirroredAcross{cw - 1, 0, -1, ch};
    const VRSRect mirroredDown{0, ch - 1, cw, -1};
    if (left) {
        // The strip is centred on the cell's left edge. For a hole, the unflipped white part, knob
        // included, is taken out of the piece; otherwise the flipped one is kept, leaving the cell
        // with a knob into the left margin.
        const bool hole = KnobBit(2 * r, k - 1);
        vertical.CopyMaskTo(shape, hole ? straight : mirroredAcross, {0, th, cw, th + ch}, hole ? DSna : SRCAND);
    }
    if (right) {
        // The piece at k + 1 reads this same bit as its hole, so a set bit gives this piece the
        // knob and that one the matching hole from the same unflipped mask, and a clear bit
        // reverses the roles.
        const bool knob = KnobBit(2 * r, k);
        vertical.CopyMaskTo(shape, knob ? straight : mirroredAcross, {pw - 2 * tw, th, pw, th + ch},
                            knob ? SRCAND : DSna);
    }
    if (up) {
        // Word 2 * r - 1 is the second word of the row above, the one that row reads for its lower
        // edge: for r = 3 both use word 5.
        const bool hole = KnobBit(2 * r - 1, k);
        horizontal.CopyMaskTo(shape, hole ? straight : mirroredDown, {tw, 0, tw + cw, ch}, hole ? DSna : SRCAND);
    }
    if (down) {
        const bool knob = KnobBit(2 * r + 1, k);
        horizontal.CopyMaskTo(shape, knob ? straight : mirroredDown, {tw, ph - 2 * th, tw + cw, ph},
                              knob ? SRCAND : DSna);
    }
}
