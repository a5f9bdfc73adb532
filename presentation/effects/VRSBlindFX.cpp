#include "presentation/effects/VRSBlindFX.h"

#include <algorithm>

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

void VRSBlindFX::BlindFXProperties::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSRecordKeyLength, false, true);
    ReadField(file, fields.count);
    ReadField(file, fields.mode);
    ReadField(file, fields.duration);
    ReadField(file, fields.keepContent);
    ReadField(file, fields.vertical);
}

// The count divides the extent; a stored 0 or less would divide by zero.
VRSBlindFX::VRSBlindFX(const BlindFXProperties::Fields& fields, VRSBitmapObjectSurface* newImage,
                       VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify)
    : VRSTimedFX(newImage, oldImage, notify), count(std::max<int32_t>(fields.count, 1)), mode(fields.mode),
      keepContent(fields.keepContent != 0), vertical(fields.vertical != 0) {
    SetDuration(uint32_t(std::max<int32_t>(fields.duration, 0)));
}

void VRSBlindFX::Prepare() {
    rect = GetRect();
    const int32_t extent = std::max(vertical ? rect.GetWidth() : rect.GetHeight(), 0);
    const int32_t slices = TwoPiecesPerBlind() ? count * 2 : count;
    blindWidth = (extent + slices - 1) / slices;
    opening = 0;
}

std::vector<VRSBlindFX::Piece> VRSBlindFX::Pieces(int32_t open) const {
    std::vector<Piece> pieces;
    if (open == 0)
        return pieces;
    const int32_t total = TwoPiecesPerBlind() ? count * 2 : count;
    for (int32_t i = 0; i < total; ++i)
        pieces.push_back(PieceOf(i, open));
    return pieces;
}

// Along the axis: where in its blind the piece opens, and from where the
// picture slides in unless it keeps its place.
VRSBlindFX::Piece VRSBlindFX::PieceOf(int32_t index, int32_t open) const {
    const int32_t blind = TwoPiecesPerBlind() ? index / 2 : index;
    const int32_t origin = vertical ? rect.left : rect.top;
    const int32_t extent = vertical ? rect.GetWidth() : rect.GetHeight();
    const int32_t start = origin + int32_t(int64_t{blind} * extent / count);
    const int32_t end = origin + int32_t(int64_t{blind + 1} * extent / count);
    const bool odd = index % 2 != 0;
    int32_t from;
    int32_t offset;
    if (mode == FromMiddle) {
        const int32_t middle = (start + end) / 2;
        from = odd ? middle - open : middle;
        offset = odd ? open - blindWidth : blindWidth - open;
    } else if (mode == TrailingEdge || (mode == FromBothEdges && odd)) {
        from = end - open;
        offset = open - blindWidth;
    } else {
        from = start;
        offset = blindWidth - open;
    }
    const VRSRect along = vertical ? VRSRect(from, rect.top, from + open, rect.bottom)
                                   : VRSRect(rect.left, from, rect.right, from + open);
    return {along, keepContent ? 0 : offset};
}

// A shrinking blind repaints what it leaves: the pieces of the larger
// opening are redrawn, at the new one.
void VRSBlindFX::DrawStep(int32_t step) {
    const int32_t target = IsReversed() ? blindWidth - step : step;
    const int32_t larger = std::max(opening, target);
    opening = target;
    for (const Piece& piece : Pieces(larger)) {
        if (IsModal())
            Draw(piece.rect, piece.rect);
        else
            InvalidateInParent(piece.rect);
    }
}

void VRSBlindFX::Draw(const VRSRect& source, const VRSRect& destination) {
    DrawImage(OldImage(), source, destination);
    const int32_t dx = destination.left - source.left;
    const int32_t dy = destination.top - source.top;
    for (const Piece& piece : Pieces(opening)) {
        VRSRect part;
        if (!part.Intersect(piece.rect, source))
            continue;
        VRSRect to;
        VRSRect from;
        part.Offset(to, dx, dy);
        part.Offset(from, vertical ? piece.contentOffset : 0, vertical ? 0 : piece.contentOffset);
        DrawImage(NewImage(), from, to);
    }
}
