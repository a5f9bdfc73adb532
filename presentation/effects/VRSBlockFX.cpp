#include "presentation/effects/VRSBlockFX.h"

#include <algorithm>

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "graphics/VRSDrawContext.h"
#include "vrsfile/VRSCompiledFile.h"

void VRSBlockFX::BlockFXProperties::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSRecordKeyLength, false, true);
    ReadField(file, fields.columns);
    ReadField(file, fields.rows);
    ReadField(file, fields.duration);
    ReadField(file, fields.order);
}

VRSBlockFX::VRSBlockFX(const BlockFXProperties::Fields& fields, VRSBitmapObjectSurface* newImage,
                       VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify)
    : VRSTimedFX(newImage, oldImage, notify), storedColumns(fields.columns), storedRows(fields.rows),
      order(fields.order) {
    SetDuration(uint32_t(std::max(fields.duration, 0)));
}

// The grid is held to at least one cell and at most a cell a pixel: a
// stored 0 or less would divide by zero, and a huge count would ask for
// as many cells.
void VRSBlockFX::Prepare() {
    rect = GetRect();
    columns = std::clamp(storedColumns, 1, std::max(rect.GetWidth(), 1));
    rows = std::clamp(storedRows, 1, std::max(rect.GetHeight(), 1));
    mask.reset();
    if (!IsModal())
        MakeMask();
    done = 0;
    walk = VRSBlockOrder(columns, rows, order);
    walk.Start();
}

void VRSBlockFX::MakeMask() {
    mask = MakeRevealMask(rect);
}

void VRSBlockFX::DrawStep(int32_t target) {
    while (done < columns * rows && done < target) {
        ++done;
        if (walk.Inside(walk.GetColumn(), walk.GetRow()))
            DrawCell(walk.GetColumn(), walk.GetRow());
        walk.Advance(done);
    }
}

VRSRect VRSBlockFX::CellRect(int32_t column, int32_t row) const {
    const int64_t w = rect.GetWidth(), h = rect.GetHeight();
    return {rect.left + int32_t(column * w / columns), rect.top + int32_t(row * h / rows),
            rect.left + int32_t((column + 1) * w / columns), rect.top + int32_t((row + 1) * h / rows)};
}

void VRSBlockFX::DrawCell(int32_t column, int32_t row) {
    const VRSRect cell = CellRect(column, row);
    if (IsModal()) {
        Draw(cell, cell);
        return;
    }
    if (!mask)
        return;
    RevealInMask(*mask, cell);
    InvalidateInParent(cell);
}

void VRSBlockFX::Draw(const VRSRect& source, const VRSRect& destination) {
    DrawNewOverOld(source, destination, mask.get());
}
