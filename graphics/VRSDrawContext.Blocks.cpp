// The block operations of the drawing context: copies through masks, blends,
// tints and drop shadows.
#include "graphics/VRSDrawContext.h"

#include <algorithm>
#include <array>
#include <vector>

#include "graphics/VRSAxisMap.h"
#include "graphics/VRSBlit.h"
#include "graphics/VRSClipScope.h"
#include "graphics/VRSDib.h"
#include "graphics/VRSDitherer.h"
#include "graphics/VRSMemoryCanvas.h"
#include "graphics/VRSPalette.h"
#include "graphics/VRSPixelKernels.h"
#include "graphics/VRSProcessorFeatures.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);

// Ends a context's lock when it goes, copying the pixels back when asked to.
class UnlockScope {
public:
    UnlockScope(VRSDrawContext* context, bool writeBack) : context(context), writeBack(writeBack) {}
    UnlockScope(const UnlockScope&) = delete;
    UnlockScope& operator=(const UnlockScope&) = delete;
    ~UnlockScope() {
        if (context)
            context->UnlockBits(writeBack);
    }

private:
    VRSDrawContext* context;
    bool writeBack;
};

// The colours that the bits of a one-bit picture take when it is blitted
// onto a colour context, for a while (0 text, 1 background). A device bitmap
// takes the target's text and background colours; a one-bit DIB section
// takes its own colour table instead, so that table takes the same colours.
class MonoColours {
public:
    MonoColours(HDC target, HDC source, COLORREF text, COLORREF background)
        : target(target), source(source), text(SetTextColor(target, text)),
          background(SetBkColor(target, background)) {
        tableSet = GetDIBColorTable(source, 0, 2, table) == 2;
        if (tableSet) {
            const RGBQUAD colours[2] = {Quad(text), Quad(background)};
            SetDIBColorTable(source, 0, 2, colours);
        }
    }
    MonoColours(const MonoColours&) = delete;
    MonoColours& operator=(const MonoColours&) = delete;
    ~MonoColours() {
        SetTextColor(target, text);
        SetBkColor(target, background);
        if (tableSet)
            SetDIBColorTable(source, 0, 2, table);
    }

private:
    static RGBQUAD Quad(COLORREF colour) {
        return {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
    }

    HDC target;
    HDC source;
    COLORREF text;
    COLORREF background;
    RGBQUAD table[2]{};
    bool tableSet = false;
};

// The pixels of one lock viewed as DIBs, and the logical rect they cover;
// views without bits when there was nothing to lock.
struct LockedPixels {
    VRSDib colour;
    VRSDib mask;
    VRSRect rect;

    int32_t Depth() const { return colour.GetBitCount(); }
    // The mask row of pixel (x, y), both logical; all set without a mask.
    VRSMaskRow MaskRow(int32_t x, int32_t y) const {
        if (!mask.GetBits())
            return {};
        return {mask.RowAddress(y - rect.top), x - rect.left};
    }
};

void LockColourOf(VRSDrawContext& context, const VRSRect& rect, LockedPixels& pixels) {
    void* colour = nullptr;
    void* mask = nullptr;
    BITMAPINFOHEADER* header = nullptr;
    context.LockBits(colour, mask, header, rect);
    if (!colour || !pixels.colour.Attach(header, colour))
        return;
    if (mask)
        pixels.mask.CreateMaskOn(header, mask);
    pixels.rect = context.GetLockedRect();
}

void LockMaskOf(VRSDrawContext* context, const VRSRect& rect, LockedPixels& pixels) {
    void* mask = nullptr;
    BITMAPINFOHEADER* header = nullptr;
    if (context)
        context->LockMaskBits(mask, header, rect);
    if (mask && pixels.mask.Attach(header, mask))
        pixels.rect = context->GetLockedRect();
}

// A context locks one rect at a time: a second lock on the same context
// would free the pixels of the first while they are in use.
bool Distinct(const VRSDrawContext* a, const VRSDrawContext* b, const VRSDrawContext* c) {
    return a != b && (!c || (c != a && c != b));
}

// The host palette's colours as 8-bit pixels see them; none without a palette.
class HostColours {
public:
    HostColours() {
        VRSPalette* palette = VRSGetHostPalette();
        if (!palette || !palette->GetColourTable())
            return;
        std::copy_n(palette->GetColourTable(), std::min(palette->GetCount(), 256), table.begin());
        colours = {table.data(), palette->GetInverseTable()};
    }
    bool Present() const { return colours.table != nullptr; }
    const VRSIndexedColours& Get() const { return colours; }

private:
    std::array<VRSPaletteColour, 256> table{};
    VRSIndexedColours colours{nullptr, nullptr};
};

// A copy of the source rect's pixels into the destination rect, cut to what
// the target's lock and every source-side lock hold.
struct Mapping {
    Mapping(const VRSRect& source, const VRSRect& destination, const VRSRect& targetLock)
        : columns(source.left, source.GetWidth(), destination.left, destination.GetWidth()),
          rows(source.top, source.GetHeight(), destination.top, destination.GetHeight()) {
        columns.KeepDestinationIn(targetLock.left, targetLock.right);
        rows.KeepDestinationIn(targetLock.top, targetLock.bottom);
    }
    void KeepSourceIn(const VRSRect& lock) {
        columns.KeepSourceIn(lock.left, lock.right);
        rows.KeepSourceIn(lock.top, lock.bottom);
    }
    bool Empty() const { return columns.Count() == 0 || rows.Count() == 0; }
    bool Stretches() const { return columns.Stretches() || rows.Stretches(); }
    // The pixels kept, on the source side and on the destination side, each
    // counted from its lock's corner.
    VRSRect SourceArea(const VRSRect& lock) const {
        return Area(columns.Source(columns.First()) - lock.left, rows.Source(rows.First()) - lock.top);
    }
    VRSRect DestinationArea(const VRSRect& lock) const {
        return Area(columns.Destination(columns.First()) - lock.left, rows.Destination(rows.First()) - lock.top);
    }

    VRSAxisMap columns;
    VRSAxisMap rows;

private:
    VRSRect Area(int32_t left, int32_t top) const {
        return VRSRect(left, top, left + columns.Count(), top + rows.Count());
    }
};

// The mask bits of the source pixels of one destination row: straight from
// the mask when the columns map one to one, else gathered column by column;
// all set without a lock.
class SourceMaskRow {
public:
    SourceMaskRow(const LockedPixels* pixels, const VRSAxisMap& columns)
        : pixels(pixels), columns(columns),
          sources(pixels && columns.Stretches() ? columns.SourcesFrom(pixels->rect.left) : std::vector<int32_t>{}) {}
    VRSMaskRow At(int32_t sourceY) {
        if (!pixels)
            return {};
        if (!columns.Stretches())
            return pixels->MaskRow(columns.Source(columns.First()), sourceY);
        return VRSGatherBits(pixels->MaskRow(pixels->rect.left, sourceY), sources, gathered);
    }

private:
    const LockedPixels* pixels;
    const VRSAxisMap& columns;
    std::vector<int32_t> sources;
    std::vector<uint8_t> gathered;
};

// Blends the locked source into the locked target where the masks allow.
void BlendPixels(const LockedPixels& source, const LockedPixels& target, const LockedPixels* extra,
                 const Mapping& mapping, int32_t weight) {
    const int32_t depth = target.Depth();
    const HostColours colours;
    if (depth != source.Depth() || (depth != 24 && depth != 8) || (depth == 8 && !colours.Present()))
        return;
    const int32_t bytes = depth / 8;
    const VRSBlendForm form = VRSProcessorFeatures::HasMMX() ? VRSBlendForm::MMX : VRSBlendForm::Plain;
    const VRSAxisMap& columns = mapping.columns;
    const std::vector<int32_t> sourceColumns =
        columns.Stretches() ? columns.SourcesFrom(source.rect.left) : std::vector<int32_t>{};
    std::vector<uint8_t> gathered;
    SourceMaskRow sourceMask(&source, columns), extraMask(extra, columns);
    for (int32_t r = mapping.rows.First(); r < mapping.rows.First() + mapping.rows.Count(); ++r) {
        const int32_t sourceY = mapping.rows.Source(r);
        uint8_t* to = target.colour.PixelAddress(columns.Destination(columns.First()) - target.rect.left,
                                                 mapping.rows.Destination(r) - target.rect.top);
        const uint8_t* from = nullptr;
        if (columns.Stretches()) {
            VRSGatherPixels(source.colour.RowAddress(sourceY - source.rect.top), bytes, sourceColumns, gathered);
            from = gathered.data();
        } else {
            from = source.colour.PixelAddress(columns.Source(columns.First()) - source.rect.left,
                                              sourceY - source.rect.top);
        }
        VRSForEachRun(columns.Count(), sourceMask.At(sourceY), extraMask.At(sourceY), [&](int32_t start, int32_t length) {
            if (depth == 24)
                VRSBlendRow24(to + 3 * start, from + 3 * start, length, weight, form);
            else
                VRSBlendRow8(to + start, from + start, length, weight, colours.Get());
        });
    }
}

// Tints the target pixels of the shadow whose source-mask pixels (and
// extra-mask pixels) are set.
void TintShadowPixels(const LockedPixels& target, const LockedPixels& sourceMask, const LockedPixels* extra,
                      const Mapping& mapping, COLORREF colour, int32_t weight) {
    const int32_t depth = target.Depth();
    const HostColours colours;
    if ((depth != 24 && depth != 8) || (depth == 8 && (!colours.Present() || weight == 0)))
        return;
    const VRSAxisMap& columns = mapping.columns;
    const int32_t firstSource = columns.Source(columns.First());
    for (int32_t r = mapping.rows.First(); r < mapping.rows.First() + mapping.rows.Count(); ++r) {
        const int32_t sourceY = mapping.rows.Source(r);
        uint8_t* to = target.colour.PixelAddress(columns.Destination(columns.First()) - target.rect.left,
                                                 mapping.rows.Destination(r) - target.rect.top);
        const VRSMaskRow extraRow = extra ? extra->MaskRow(firstSource, sourceY) : VRSMaskRow{};
        const VRSMaskRow sourceRow = sourceMask.MaskRow(firstSource, sourceY);
        if (depth == 24)
            VRSTintMaskedRow24(to, columns.Count(), sourceRow, extraRow, colour, weight);
        else
            VRSForEachRun(columns.Count(), sourceRow, extraRow, [&](int32_t start, int32_t length) {
                VRSTintRow8(to + start, length, colour, weight, colours.Get());
            });
    }
}

// A rect cut to a lock's rect and counted from its corner.
VRSRect WithinLock(const VRSRect& rect, const VRSRect& lock) {
    VRSRect area;
    if (area.Intersect(rect, lock))
        area.SubtractPoint(lock.left, lock.top);
    return area;
}

} // namespace

VRSRect VRSDrawContext::GetLockedRect() const {
    if (!lockedRect)
        return {};
    VRSRect logical = *lockedRect;
    logical.AddPoint(origin.x, origin.y);
    return logical;
}

void VRSDrawContext::CopyTo(VRSDrawContext& target, VRSDrawContext* extraMask, const VRSRect& source,
                            const VRSRect& destination) {
    if (source.left >= source.right || destination.left >= destination.right)
        return;
    // The depths are those of the surfaces drawn on: memory contexts report
    // the screen's.
    if (GetDeviceCaps(BITSPIXEL) > 8 && target.GetDeviceCaps(BITSPIXEL) == 8 && VRSGetHostPalette()) {
        DitherTo(target, source, destination);
        return;
    }
    if (maskDC || extraMask) {
        CopyMaskedTo(target, extraMask, source, destination);
        return;
    }
    target.FillMask(destination);
    VRSBlit(target.colourDC, target.ToDevice(destination), colourDC, ToDevice(source), SRCCOPY, VRSErrorStretchBlt);
}

// The ditherer converts pixel for pixel, so only rects of one size are
// dithered, cut to the part that both locks hold.
void VRSDrawContext::DitherTo(VRSDrawContext& target, const VRSRect& source, const VRSRect& destination) {
    {
        LockedPixels to, from;
        LockColourOf(target, destination, to);
        const UnlockScope unlockTarget(&target, true);
        LockColourOf(*this, source, from);
        const UnlockScope unlockSource(this, false);
        Mapping mapping(source, destination, to.rect);
        mapping.KeepSourceIn(from.rect);
        const VRSRect fromArea = mapping.SourceArea(from.rect);
        const VRSRect toArea = mapping.DestinationArea(to.rect);
        if (to.colour.GetBits() && from.colour.GetBits() && !mapping.Stretches() && !mapping.Empty())
            VRSGetHostPalette()->GetDitherer().Convert(from.colour.GetHeader(), to.colour.GetHeader(),
                                                       from.colour.GetBits(), to.colour.GetBits(), &fromArea, &toArea);
    }
    if (!maskDC || !target.maskDC)
        return;
    const VRSRect from = ToDevice(source);
    const VRSRect to = target.ToDevice(destination);
    if (!BitBlt(target.maskDC, to.left, to.top, to.GetWidth(), to.GetHeight(), maskDC, from.left, from.top, SRCCOPY))
        VRSReportGraphicsError(VRSErrorBitBlt);
}

// Where both masks are white the canvas ends up holding target ^ source,
// elsewhere 0, so that combining it into the target with exclusive-or leaves
// the source pixel there and the target's own everywhere else.
void VRSDrawContext::CopyMaskedTo(VRSDrawContext& target, VRSDrawContext* extraMask, const VRSRect& source,
                                  const VRSRect& destination) {
    const VRSRect from = ToDevice(source);
    const VRSRect to = target.ToDevice(destination);
    if (to.GetWidth() <= 0 || to.GetHeight() <= 0)
        return;
    VRSMemoryCanvas canvas(target.colourDC, to.GetWidth(), to.GetHeight());
    HDC work = canvas.GetCanvas().colourDC;
    const VRSRect whole(0, 0, to.GetWidth(), to.GetHeight());
    VRSBlit(work, whole, target.colourDC, to, SRCCOPY, VRSErrorBitBlt);
    VRSBlit(work, whole, colourDC, from, SRCINVERT, VRSErrorBitBlt);
    if (maskDC)
        VRSBlit(work, whole, maskDC, from, SRCAND, VRSErrorBitBlt);
    if (extraMask)
        VRSBlit(work, whole, extraMask->maskDC, extraMask->ToDevice(source), SRCAND, VRSErrorBitBlt);
    VRSBlit(target.colourDC, to, work, whole, SRCINVERT, VRSErrorBitBlt);
    if (!target.maskDC)
        return;
    if (maskDC)
        VRSBlit(target.maskDC, to, maskDC, from, SRCPAINT, VRSErrorBitBlt);
    if (extraMask)
        VRSBlit(target.maskDC, to, extraMask->maskDC, extraMask->ToDevice(source), SRCPAINT, VRSErrorBitBlt);
}

void VRSDrawContext::BlendMasked(VRSDrawContext& target, VRSDrawContext* extraMask, const VRSRect& source,
                                 const VRSRect& destination, int32_t weight) {
    if (source.left >= source.right || destination.left >= destination.right)
        return;
    target.FillMask(destination);
    if (weight <= 0 || !Distinct(this, &target, extraMask))
        return;
    LockedPixels from, to, extra;
    LockColourOf(*this, source, from);
    const UnlockScope unlockSource(this, false);
    LockColourOf(target, destination, to);
    const UnlockScope unlockTarget(&target, true);
    LockMaskOf(extraMask, source, extra);
    const UnlockScope unlockExtra(extraMask, false);
    if (!from.colour.GetBits() || !to.colour.GetBits())
        return;
    Mapping mapping(source, destination, to.rect);
    mapping.KeepSourceIn(from.rect);
    if (extraMask)
        mapping.KeepSourceIn(extra.rect);
    if (!mapping.Empty())
        BlendPixels(from, to, extraMask ? &extra : nullptr, mapping, VRSClampWeight(weight));
}

void VRSDrawContext::Tint(const VRSRect& rect, COLORREF colour, int16_t weight) {
    if (rect.GetWidth() == 0 || rect.GetHeight() == 0 || weight < 0)
        return;
    LockedPixels pixels;
    LockColourOf(*this, rect, pixels);
    const UnlockScope unlock(this, true);
    const VRSRect area = WithinLock(rect, pixels.rect);
    if (area.GetWidth() <= 0)
        return;
    const int32_t share = VRSClampWeight(weight);
    const VRSDib& dib = pixels.colour;
    if (dib.GetBitCount() == 24) {
        // Tinting is pixel by pixel, so a bottom-up picture's rows are the
        // same rows counted from its other end.
        const int32_t firstInMemory = dib.IsTopDown() ? area.top : dib.GetHeight() - area.bottom;
        TintRect(dib.GetBits(), colour, area.left, firstInMemory, dib.GetWidth(), dib.GetHeight(), area.GetWidth(),
                 area.GetHeight(), share);
        return;
    }
    const HostColours colours;
    if (dib.GetBitCount() != 8 || !colours.Present() || share == 0)
        return;
    for (int32_t y = area.top; y < area.bottom; ++y)
        VRSTintRow8(dib.PixelAddress(area.left, y), area.GetWidth(), colour, share, colours.Get());
}

void VRSDrawContext::PaintThroughMask(VRSDrawContext& target, VRSDrawContext* extraMask, const VRSRect& clip,
                                      const VRSRect& source, int32_t offsetX, int32_t offsetY, COLORREF colour,
                                      int16_t weight) {
    if (clip.left == clip.right || clip.top == clip.bottom)
        return;
    VRSRect shadow;
    source.Offset(shadow, offsetX, offsetY);
    const int32_t share = VRSClampWeight(weight);
    if (!maskDC && !extraMask) {
        if (share == 256) {
            const VRSClipScope scope(target);
            target.SetClipRect(clip);
            target.SetBrush(colour);
            target.SetPen(colour);
            target.Rectangle(shadow);
        } else {
            VRSRect area;
            area.Intersect(shadow, clip);
            target.Tint(area, colour, static_cast<int16_t>(share));
        }
        return;
    }
    {
        const VRSClipScope scope(target);
        target.SetClipRect(clip);
        if (share == 256)
            PaintSolidShadow(target, source, shadow, colour);
        else if (share >= 0 && Distinct(this, &target, extraMask)) {
            LockedPixels mask, to, extra;
            LockMaskOf(this, source, mask);
            const UnlockScope unlockSource(this, false);
            LockColourOf(target, shadow, to);
            const UnlockScope unlockTarget(&target, true);
            LockMaskOf(extraMask, source, extra);
            const UnlockScope unlockExtra(extraMask, false);
            Mapping mapping(source, shadow, to.rect);
            if (mask.mask.GetBits())
                mapping.KeepSourceIn(mask.rect);
            if (extraMask)
                mapping.KeepSourceIn(extra.rect);
            if (to.colour.GetBits() && !mapping.Empty())
                TintShadowPixels(to, mask, extraMask ? &extra : nullptr, mapping, colour, share);
        }
    }
    PaintShadowMask(target, source, shadow);
}

// Opaque mask pixels first clear the target to black (they blit as the
// background colour, black, and the rest as the text colour, white), then
// receive the shadow colour the same way.
void VRSDrawContext::PaintSolidShadow(VRSDrawContext& target, const VRSRect& source, const VRSRect& shadow,
                                      COLORREF colour) {
    if (!maskDC)
        return;
    const VRSRect from = ToDevice(source);
    const VRSRect to = target.ToDevice(shadow);
    {
        const MonoColours cleared(target.colourDC, maskDC, White, Black);
        VRSBlit(target.colourDC, to, maskDC, from, SRCAND, VRSErrorBitBlt);
    }
    if (colour != Black) {
        const MonoColours painted(target.colourDC, maskDC, Black, colour);
        VRSBlit(target.colourDC, to, maskDC, from, SRCPAINT, VRSErrorBitBlt);
    }
}

// Not clipped: the whole shadow becomes opaque in the target's mask.
void VRSDrawContext::PaintShadowMask(VRSDrawContext& target, const VRSRect& source, const VRSRect& shadow) {
    if (!maskDC || !target.maskDC)
        return;
    const MonoColours colours(target.maskDC, maskDC, Black, White);
    VRSBlit(target.maskDC, target.ToDevice(shadow), maskDC, ToDevice(source), SRCPAINT, VRSErrorBitBlt);
}

void VRSDrawContext::PaintThroughMaskScaled(VRSDrawContext& target, VRSDrawContext* extraMask, const VRSRect& clip,
                                            const VRSRect& destination, const VRSRect& source, int32_t offsetX,
                                            int32_t offsetY, COLORREF colour, int16_t weight) {
    // Objects drawn at another size than their own get no shadow.
}
