#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "presentation/effects/VRSMaskBitmap.h"
#include "presentation/effects/VRSBlockFX.h"

// "Jigsaw": the block effect with its cells cut as jigsaw pieces. Each
// inner edge of the grid is a cut with a knob on one side and the matching
// hole on the other, the side taken from random bits, so that neighbouring
// pieces fit exactly. A piece is its cell grown by half a cell on every
// side, shaped through a mask of its own.
class VRSJigsawFX : public VRSBlockFX {
public:
    using VRSBlockFX::VRSBlockFX;
    ~VRSJigsawFX() override;

    // Pieces as prepared: the cell's size rounded up, and the margin (half
    // of it, rounded up) by which a piece reaches into its neighbours.
    int32_t GetCellWidth() const { return cellWidth; }
    int32_t GetCellHeight() const { return cellHeight; }
    // The mask of the piece drawn last, origin at the piece's top-left.
    VRSMaskBitmap* GetPieceMask() const { return pieceMask.get(); }

protected:
    void Prepare() override;
    void Finish() override;
    // The piece shown: copied through its mask, clipped to the rect,
    // modally; else combined into the effect's mask and presented.
    void DrawCell(int32_t column, int32_t row) override;

private:
    // The cut of a vertical edge, white left of the cut line with the knob
    // reaching right; the horizontal one, white above it with the knob
    // reaching down.
    void MakeCutMask(VRSMaskBitmap& mask, bool vertical) const;
    // The piece's shape in the piece mask over (0, 0, width, height).
    void ShapePiece(int32_t column, int32_t row, int32_t width, int32_t height);
    // Bit `bit` (modulo 32) of random word `word`: which side the knob is on.
    bool KnobBit(int32_t word, int32_t bit) const;

    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t marginX = 0;
    int32_t marginY = 0;
    // Two a row: the vertical cuts in the row, then the horizontal cuts below it.
    std::vector<uint32_t> knobs;
    std::unique_ptr<VRSMaskBitmap> verticalCut;
    std::unique_ptr<VRSMaskBitmap> horizontalCut;
    std::unique_ptr<VRSMaskBitmap> pieceMask;
};
