#include "graphics/VRSDIBImage.h"

#include <algorithm>
#include <vector>

#include "graphics/VRSClipScope.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSPalette.h"
#include "graphics/VRSPaletteColour.h"

namespace {

bool IsEmpty(const VRSRect& rect) { return rect.GetWidth() <= 0 || rect.GetHeight() <= 0; }

// Rounded toward minus infinity, so that the points just left of or above a
// rect do not land in its first pixel.
int64_t FloorDivide(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

int64_t CeilDivide(int64_t value, int64_t divisor) { return -FloorDivide(-value, divisor); }

// Picture coordinate of a point that lies `offset` into a span of `to`
// pixels over which `from` picture pixels are stretched.
int32_t Unstretch(int32_t offset, int32_t from, int32_t to) {
    return int32_t(FloorDivide(int64_t(offset) * from, to));
}

// The columns (or rows) of tiles of `size` from `start` that meet [low, high).
void TileRange(int64_t start, int64_t size, int64_t low, int64_t high, int64_t& first, int64_t& last) {
    first = std::max<int64_t>(first, FloorDivide(low - start, size));
    last = std::min<int64_t>(last, CeilDivide(high - start, size));
}

const VRSRect Unclipped(0, 0, -1, -1);

// The rows of a source rect as StretchDIBits takes them. A bottom-up DIB is
// given whole, the rect's rows counted from its bottom. Of a top-down DIB the
// platform takes the whole height but not a part of its rows, so the rect's
// rows go alone, behind a copy of the header that holds just them.
struct SourceRows {
    SourceRows(const VRSDib& dib, const VRSRect& source) {
        if (!dib.IsTopDown()) {
            info = reinterpret_cast<const BITMAPINFO*>(dib.GetHeader());
            bits = dib.GetBits();
            y = dib.GetHeight() - source.bottom;
            return;
        }
        const auto* header = reinterpret_cast<const uint8_t*>(dib.GetHeader());
        band.assign(header, header + sizeof(BITMAPINFOHEADER) + size_t(dib.GetColourCount()) * sizeof(RGBQUAD));
        auto* own = reinterpret_cast<BITMAPINFOHEADER*>(band.data());
        own->biHeight = -source.GetHeight();
        own->biSizeImage = 0;
        info = reinterpret_cast<const BITMAPINFO*>(own);
        bits = dib.RowAddress(source.top);
    }

    const BITMAPINFO* info = nullptr;
    const void* bits = nullptr; // null when the rows are not in the picture
    int32_t y = 0;
    std::vector<uint8_t> band;
};

} // namespace

bool VRSDIBImage::Lock() {
    if (lockCount == 0 && !Load())
        return false;
    return VRSGfxImage::Lock();
}

int32_t VRSDIBImage::Unlock() {
    if (lockCount > 0 && VRSGfxImage::Unlock() == 0)
        Release();
    return lockCount;
}

bool VRSDIBImage::Draw(VRSDrawContext& context, const VRSRect& destination, const VRSRect& clip) {
    const VRSRect& source = parameters.sourceRect;
    if (!GetDib() || IsEmpty(source) || IsEmpty(destination))
        return true;
    const VRSClipScope scope(context);
    context.SetClipRect(clip);
    switch (parameters.layout) {
    case VRSLayoutOrigin: {
        VRSRect shown, to;
        if (shown.Intersect(source, VRSRect(0, 0, destination.GetWidth(), destination.GetHeight())))
            DrawPart(context, shown, shown.Offset(to, destination.left, destination.top));
        break;
    }
    case VRSLayoutStretch:
    case VRSLayoutCentre: {
        const VRSRect to = StretchTarget(destination);
        if (!IsEmpty(to))
            DrawPart(context, source, to);
        break;
    }
    case VRSLayoutTile:
        DrawTiles(context, destination);
        break;
    default:
        break;
    }
    return true;
}

VRSRect VRSDIBImage::StretchTarget(const VRSRect& destination) const {
    const VRSRect& source = parameters.sourceRect;
    VRSRect target = destination;
    if (parameters.layout == VRSLayoutCentre)
        target.Inflate(-(destination.GetWidth() - source.GetWidth()) / 2,
                       -(destination.GetHeight() - source.GetHeight()) / 2);
    else if (parameters.keepAspect)
        target.FitAspect(source, true);
    return target;
}

// Only the tiles that meet the clip in force are drawn: the others would
// draw nothing, and a small picture in a large rect makes many.
void VRSDIBImage::DrawTiles(VRSDrawContext& context, const VRSRect& destination) {
    const VRSRect& source = parameters.sourceRect;
    const int64_t width = source.GetWidth(), height = source.GetHeight();
    int64_t firstColumn = 0, lastColumn = CeilDivide(destination.GetWidth(), width);
    int64_t firstRow = 0, lastRow = CeilDivide(destination.GetHeight(), height);
    const VRSRect clip = context.GetClipRect();
    if (!(clip == Unclipped)) {
        TileRange(destination.left, width, clip.left, clip.right, firstColumn, lastColumn);
        TileRange(destination.top, height, clip.top, clip.bottom, firstRow, lastRow);
    }
    for (int64_t row = firstRow; row < lastRow; ++row) {
        for (int64_t column = firstColumn; column < lastColumn; ++column) {
            const int32_t left = int32_t(destination.left + column * width);
            const int32_t top = int32_t(destination.top + row * height);
            DrawPart(context, source, VRSRect(left, top, left + int32_t(width), top + int32_t(height)));
        }
    }
}

void VRSDIBImage::DrawPart(VRSDrawContext& context, const VRSRect& source, const VRSRect& destination) {
    const VRSDib* dib = GetDib();
    if (!dib)
        return;
    const SourceRows picture(*dib, source);
    if (!picture.bits)
        return;
    const int32_t bottom = picture.y + source.GetHeight();
    const VRSDib* mask = GetMask();
    if (IsKeyed(parameters) && mask) {
        const SourceRows maskRows(*mask, source);
        context.DrawTransparentDIB(destination, source.left, picture.y, source.right, bottom, picture.bits,
                                   maskRows.bits, picture.info, maskRows.info);
    } else {
        context.StretchDIBits(destination, source.left, picture.y, source.right, bottom, picture.bits, picture.info,
                              DIB_RGB_COLORS, SRCCOPY);
    }
}

void VRSDIBImage::GetSize(int32_t& width, int32_t& height, int32_t& bitsPerPixel) {
    const VRSDib* dib = GetDib();
    width = dib ? dib->GetWidth() : 0;
    height = dib ? dib->GetHeight() : 0;
    bitsPerPixel = dib ? dib->GetBitCount() : 0;
}

bool VRSDIBImage::HitTest(int32_t x, int32_t y, const VRSRect& destination) {
    const VRSRect& source = parameters.sourceRect;
    if (IsEmpty(source) || IsEmpty(destination))
        return false;
    switch (parameters.layout) {
    case VRSLayoutOrigin:
        return IsOpaqueAt(x - destination.left, y - destination.top);
    case VRSLayoutStretch: {
        const VRSRect to = StretchTarget(destination);
        return !IsEmpty(to) &&
               IsOpaqueAt(source.left + Unstretch(x - to.left, source.GetWidth(), to.GetWidth()),
                          source.top + Unstretch(y - to.top, source.GetHeight(), to.GetHeight()));
    }
    case VRSLayoutTile:
        return HitTile(x, y, destination);
    case VRSLayoutCentre: {
        const VRSRect to = StretchTarget(destination);
        return IsOpaqueAt(source.left + x - to.left, source.top + y - to.top);
    }
    default:
        return true;
    }
}

bool VRSDIBImage::HitTile(int32_t x, int32_t y, const VRSRect& destination) {
    const VRSRect& source = parameters.sourceRect;
    const int32_t width = source.GetWidth(), height = source.GetHeight();
    const int64_t column = FloorDivide(int64_t(x) - destination.left, width);
    const int64_t row = FloorDivide(int64_t(y) - destination.top, height);
    if (column < 0 || row < 0 || column >= CeilDivide(destination.GetWidth(), width) ||
        row >= CeilDivide(destination.GetHeight(), height))
        return false;
    return IsOpaqueAt(source.left + int32_t(x - destination.left - column * width),
                      source.top + int32_t(y - destination.top - row * height));
}

bool VRSDIBImage::IsOpaqueAt(int32_t x, int32_t y) {
    const VRSRect& source = parameters.sourceRect;
    const VRSDib* dib = GetDib();
    if (!dib || x < source.left || y < source.top || x >= source.right ||
        y >= source.bottom || x >= dib->GetWidth() || y >= dib->GetHeight())
        return false;
    const VRSDib* mask = GetMask();
    if (!mask)
        return true;
    int32_t slot = 0;
    const uint8_t* byte = mask->PixelAddress(x, y, &slot);
    return byte && (*byte >> slot & 1);
}

bool VRSDIBImage::MatchesPalette() {
    const VRSDib* dib = GetDib();
    const VRSPalette* palette = VRSGetHostPalette();
    if (!dib || dib->GetBitCount() != 8 || !palette || !palette->IsValid())
        return true;
    const RGBQUAD* table = dib->GetColourTable();
    const VRSPaletteColour* colours = palette->GetColourTable();
    const int32_t count = std::min(palette->GetCount(), dib->GetColourCount());
    for (int32_t i = 0; i < count; ++i)
        if (table[i].rgbRed != colours[i].red || table[i].rgbGreen != colours[i].green ||
            table[i].rgbBlue != colours[i].blue)
            return false;
    return true;
}

const BITMAPINFOHEADER* VRSDIBImage::GetBitmapInfo() {
    const VRSDib* dib = GetDib();
    return dib ? dib->GetHeader() : nullptr;
}

bool VRSDIBImage::IsKeyed(const VRSImageParameters& parameters) {
    return parameters.transparency == VRSTransparencyColourKey ||
           parameters.transparency == VRSTransparencyPaletteIndex;
}

int32_t VRSDIBImage::KeyFor(const VRSImageParameters& parameters) {
    if (!IsKeyed(parameters))
        return -1;
    return parameters.transparency == VRSTransparencyPaletteIndex
               ? int32_t(MakePaletteIndexColour(parameters.paletteIndex))
               : int32_t(parameters.colourKey);
}

// The stored left and top come from the publication: kept inside the
// picture, they name the same part of it whichever way its rows are stored,
// and no width or height of the rect leaves 32 bits.
void VRSDIBImage::TakePictureSize(const VRSDib& picture) {
    VRSRect& source = parameters.sourceRect;
    source.left = std::clamp(source.left, 0, picture.GetWidth());
    source.top = std::clamp(source.top, 0, picture.GetHeight());
    source.right = picture.GetWidth();
    source.bottom = picture.GetHeight();
}
