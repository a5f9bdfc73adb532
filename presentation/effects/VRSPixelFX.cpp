/*
 * Reveals a new picture over an old one by pixels, by interlaced lines or by a sweep of lines.
 * Prepare sets the step total and the starting state for the mode, and DrawStep then passes the
 * steps not yet drawn to DrawOne. Outside a modal run the steps change the mask and invalidate the
 * rect, and Draw later composes both pictures through that mask. In a modal run there is no mask,
 * and Reveal draws each strip at once.
 */
#include "presentation/effects/VRSPixelFX.h"

#include <algorithm>

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRandom.h"
#include "foundation/VRSRecordFields.h"
#include "graphics/VRSDrawContext.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

constexpr int32_t InterlaceSteps = 8;
constexpr int32_t LineSpacing = 4;
// Odd, so that stepping a phase by it visits all 256 pixels of a cell.
constexpr int32_t PhaseStride = 67;

int32_t CeilDiv(int32_t value, int32_t by) { return (value + by - 1) / by; }

} // namespace

void VRSPixelFX::PixelFXProperties::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSRecordKeyLength, false, true);
    ReadField(file, fields.duration);
    ReadField(file, fields.mode);
}

VRSPixelFX::VRSPixelFX(const PixelFXProperties::Fields& fields, VRSBitmapObjectSurface* newImage,
                       VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify)
    : VRSTimedFX(newImage, oldImage, notify), mode(fields.mode) {
    // A negative duration becomes 0; cast as it is, -1 would turn into 4294967295 ms.
    SetDuration(uint32_t(std::max(fields.duration, 0)));
}

// Modes above 3 take the step total (and the dissolve's phases) of their
// mode modulo 4, and draw nothing.
void VRSPixelFX::Prepare() {
    rect = GetRect();
    const int32_t w = std::max(rect.GetWidth(), 0);
    const int32_t h = std::max(rect.GetHeight(), 0);
    drawn = 0;
    mask = IsModal() ? nullptr : MakeRevealMask(rect);
    phases.clear();
    switch (mode % 4) {
    case Dissolve:
        // Rounded up, so a width of 100 takes 7 cells, the last only partly inside the rect.
        cellsAcross = CeilDiv(w, CellSize);
        phases.resize(size_t(cellsAcross) * size_t(CeilDiv(h, CellSize)));
        for (uint8_t& phase : phases)
            phase = uint8_t(VRSRandom::Next() % CellSteps);
        stepTotal = CellSteps;
        break;
    case Interlace:
        stepTotal = InterlaceSteps;
        break;
    case Sweep:
        columnPosition = rowPosition = 0;
        sweepingColumns = true;
        stepTotal = w + h;
        break;
    default:
        stepTotal = w * h;
        break;
    }
}

void VRSPixelFX::DrawStep(int32_t target) {
    // drawn survives between calls, so when the target jumps from 10 to 14, steps 10 to 13 are all
    // made up. The sweep and the dissolve need this, as each of their steps continues from the one
    // before.
    for (; drawn < target; ++drawn)
        DrawOne(drawn);
    if (!IsModal() && mode < Whole)
        InvalidateInParent(rect);
}

void VRSPixelFX::DrawOne(int32_t step) {
    switch (mode) {
    case Dissolve:
        DissolveStep();
        break;
    case Interlace:
        // Step 5 reveals rows 2, 6, 10 and so on, counted from the top; step 4 reveals the columns
        // at the same offsets.
        if (step % 2)
            for (int32_t y = rect.top + step / 2; y < rect.bottom; y += LineSpacing)
                Reveal({rect.left, y, rect.right, y + 1});
        else
            for (int32_t x = rect.left + step / 2; x < rect.right; x += LineSpacing)
                Reveal({x, rect.top, x + 1, rect.bottom});
        break;
    case Sweep:
        SweepStep();
        break;
    default:
        break;
    }
}

// Partial cells at the right and bottom set pixels outside the rect, which
// the mask, as large as the rect, clips away.
void VRSPixelFX::DissolveStep() {
    if (!mask)
        return;
    GdiFlush();
    for (size_t cell = 0; cell < phases.size(); ++cell) {
        uint8_t& phase = phases[cell];
        // A phase of 200 is column 8, row 12 of its cell; the next is (200 + 67) % 256 = 11, which
        // is column 11 of row 0.
        const int32_t x = int32_t(cell % size_t(cellsAcross)) * CellSize + phase % CellSize;
        const int32_t y = int32_t(cell / size_t(cellsAcross)) * CellSize + phase / CellSize;
        mask->SetPixel(x, y, !IsReversed());
        phase = uint8_t((phase + PhaseStride) % CellSteps);
    }
}

// Every fourth column, then every fourth row, each pass one line further on.
void VRSPixelFX::SweepStep() {
    if (sweepingColumns) {
        Reveal({rect.left + columnPosition, rect.top, rect.left + columnPosition + 1, rect.bottom});
        columnPosition += LineSpacing;
        // With a width of 10 the columns go 0, 4, 8; then 12 ends the pass, and 12 % 4 + 1 makes
        // the next column pass begin at 1.
        if (columnPosition >= rect.GetWidth()) {
            sweepingColumns = false;
            columnPosition = columnPosition % LineSpacing + 1;
        }
    } else {
        Reveal({rect.left, rect.top + rowPosition, rect.right, rect.top + rowPosition + 1});
        rowPosition += LineSpacing;
        if (rowPosition >= rect.GetHeight()) {
            sweepingColumns = true;
            rowPosition = rowPosition % LineSpacing + 1;
        }
    }
}

void VRSPixelFX::Reveal(const VRSRect& strip) {
    if (IsModal()) {
        Draw(strip, strip);
        return;
    }
    if (mask)
        RevealInMask(*mask, strip);
}

void VRSPixelFX::Draw(const VRSRect& source, const VRSRect& destination) {
    DrawNewOverOld(source, destination, mask.get());
}
