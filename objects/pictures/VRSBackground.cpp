#include "objects/pictures/VRSBackground.h"

#include <algorithm>
#include <array>

#include "core/tree/VRSObjectFlags.h"
#include "foundation/VRSRandom.h"
#include "foundation/VRSRecordFields.h"
#include "graphics/VRSClipScope.h"
#include "graphics/VRSDib.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSGraphicsHost.h"
#include "graphics/VRSPalette.h"
#include "objects/pictures/VRSImage.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

// The three channels of a colour, red first.
using Channels = std::array<int32_t, 3>;

Channels ChannelsOf(COLORREF colour) {
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// The line colours: colour 1 plus step / steps of the way to colour 2, in
// 64 bits: a diagonal of a huge rect has more steps than 32 bits multiply.
COLORREF LineColour(const Channels& from, const Channels& span, int64_t step, int64_t steps) {
    Channels colour;
    for (size_t c = 0; c < colour.size(); ++c)
        colour[c] = int32_t(from[c] + span[c] * step / steps);
    return RGB(colour[0], colour[1], colour[2]);
}

// The gradient's lines i = first .. end - 1 of `count`, line i in the
// colour of step i of `steps`.
struct GradientLines {
    int64_t first;
    int64_t end;
    int64_t count;
    int64_t steps;
};

// Only the lines that can meet the repaint rect are drawn: the others are
// clipped away, and a rect far larger than the window would otherwise take
// minutes a paint. A row or column is its own line; along a diagonal line x
// + y (or, from the top right, y - x) moves by at most one from its index.
GradientLines LinesToDraw(const VRSRect& rect, const VRSRect& repaint, uint32_t direction) {
    const int64_t w = rect.GetWidth();
    const int64_t h = rect.GetHeight();
    const int64_t diagonal = 2 * std::max(w, h);
    const int64_t left = int64_t(repaint.left) - rect.left, right = int64_t(repaint.right) - rect.left;
    const int64_t top = int64_t(repaint.top) - rect.top, bottom = int64_t(repaint.bottom) - rect.top;
    const int64_t fromRight = int64_t(rect.right) - repaint.right;
    GradientLines lines{0, 0, 0, 1};
    switch (direction) {
    case VRSBackground::TopToBottom:
        lines = {top, bottom, h, std::max<int64_t>(h - 1, 1)};
        break;
    case VRSBackground::LeftToRight:
        lines = {left, right, w, w};
        break;
    case VRSBackground::FromTopLeft:
        lines = {left + top - 1, right + bottom + 1, diagonal, diagonal};
        break;
    case VRSBackground::FromTopRight:
        lines = {fromRight + top - 1, fromRight + (right - left) + bottom + 1, diagonal, diagonal};
        break;
    default:
        return lines;
    }
    lines.first = std::max<int64_t>(lines.first, 0);
    lines.end = std::min(lines.end, lines.count);
    return lines;
}

// Points are worked out in 64 bits; those of a line that meets the repaint
// rect fit the drawing context's 32.
void DrawLine(VRSDrawContext& canvas, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    canvas.Line(int32_t(x1), int32_t(y1), int32_t(x2), int32_t(y2));
}

void DrawGradientLines(VRSDrawContext& canvas, const VRSRect& rect, const VRSRect& repaint, const Channels& from,
                       const Channels& span, uint32_t direction) {
    const GradientLines lines = LinesToDraw(rect, repaint, direction);
    for (int64_t i = lines.first; i < lines.end; ++i) {
        canvas.SetPen(LineColour(from, span, i, lines.steps));
        const int64_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
        switch (direction) {
        case VRSBackground::TopToBottom:
            DrawLine(canvas, l, t + i, r, t + i);
            break;
        case VRSBackground::LeftToRight:
            DrawLine(canvas, l + i, t, l + i, b);
            break;
        case VRSBackground::FromTopLeft:
            DrawLine(canvas, l, t + i, l + i, t - 1);
            break;
        default:
            DrawLine(canvas, r - i, t, r, t + i);
            break;
        }
    }
}

// What a channel of pixel (x, y) adds to colour 1, by the direction.
int32_t Addition(int64_t span, const VRSRect& rect, int64_t x, int64_t y, uint32_t direction) {
    const int64_t w = rect.GetWidth();
    const int64_t h = rect.GetHeight();
    switch (direction) {
    case VRSBackground::TopToBottom:
        return int32_t(span * (y - rect.top) / h);
    case VRSBackground::LeftToRight:
        return int32_t(span * (x - rect.left) / w);
    case VRSBackground::FromTopLeft:
        return int32_t(span / 2 * (y - rect.top) / h + span / 2 * (x - rect.left) / w);
    case VRSBackground::FromTopRight:
        return int32_t(span / 2 * (y - rect.top) / h + span / 2 * (rect.right - x) / w);
    default:
        return 0;
    }
}

// Writes the gradient into locked pixels row by row, carrying each channel's
// rounding error from pixel to pixel along the row. 8-bit pixels take
// palette indices and a little noise, so that no pattern shows; the 24-bit
// copy of a 16-bit canvas takes the 5 bits a channel keeps there.
class GradientWriter {
public:
    GradientWriter(const VRSRect& rect, const Channels& from, const Channels& span, uint32_t direction)
        : rect(rect), from(from), span(span), direction(direction) {}

    void WriteRow(VRSDib& pixels, const VRSRect& locked, const VRSRect& area, int32_t y, VRSPalette* palette) {
        Channels error{0, 0, 0};
        for (int32_t x = area.left; x < area.right; ++x) {
            uint8_t* pixel = pixels.PixelAddress(x - locked.left, y - locked.top);
            if (palette)
                WriteIndex(pixel, Ideal(x, y), error, *palette);
            else
                WriteDeep(pixel, Ideal(x, y), error);
        }
    }

private:
    Channels Ideal(int32_t x, int32_t y) const {
        Channels ideal;
        for (size_t c = 0; c < ideal.size(); ++c)
            ideal[c] = from[c] + Addition(span[c], rect, x, y, direction);
        return ideal;
    }

    static void WriteIndex(uint8_t* pixel, const Channels& ideal, Channels& error, VRSPalette& palette) {
        const int32_t noise = VRSRandom::Next() % 8 - 4;
        Channels value;
        for (size_t c = 0; c < value.size(); ++c)
            value[c] = std::clamp(ideal[c] + noise + error[c], 0, 255);
        const uint8_t index = palette.MapColour(RGB(value[0], value[1], value[2]));
        const VRSPaletteColour& entry = palette.GetColourTable()[index];
        const Channels shown{entry.red, entry.green, entry.blue};
        for (size_t c = 0; c < value.size(); ++c)
            error[c] = value[c] - shown[c];
        if (pixel)
            *pixel = index;
    }

    static void WriteDeep(uint8_t* pixel, const Channels& ideal, Channels& error) {
        Channels stored;
        for (size_t c = 0; c < stored.size(); ++c) {
            const int32_t value = std::clamp(ideal[c] + error[c], 0, 255);
            stored[c] = value & 0xF8;
            error[c] = value - stored[c];
        }
        if (!pixel)
            return;
        pixel[0] = uint8_t(stored[2]);
        pixel[1] = uint8_t(stored[1]);
        pixel[2] = uint8_t(stored[0]);
    }

    VRSRect rect;
    Channels from;
    Channels span;
    uint32_t direction;
};

void WriteGradientPixels(VRSDrawContext& canvas, const VRSRect& rect, const Channels& from, const Channels& span,
                         uint32_t direction, int32_t depth) {
    VRSPalette* palette = depth == 8 ? VRSGetHostPalette() : nullptr;
    if (depth == 8 && (!palette || !palette->GetColourTable()))
        return;
    const VRSRect clip = canvas.GetClipRect();
    const bool unclipped = clip == VRSRect(0, 0, -1, -1);
    VRSRect area = rect;
    if (!unclipped && !area.Intersect(rect, clip))
        return;
    void* colour = nullptr;
    void* mask = nullptr;
    BITMAPINFOHEADER* header = nullptr;
    canvas.LockBits(colour, mask, header, area);
    VRSDib pixels;
    if (colour && pixels.Attach(header, colour) && pixels.GetBitCount() == (palette ? 8 : 24)) {
        const VRSRect locked = canvas.GetLockedRect();
        GradientWriter writer(rect, from, span, direction);
        for (int32_t y = area.top; y < area.bottom; ++y)
            writer.WriteRow(pixels, locked, area, y, palette);
    }
    canvas.UnlockBits(colour != nullptr);
    canvas.FillMask(rect);
}

} // namespace

void VRSBackground::FillBackground(VRSDrawContext& canvas, uint32_t kind, const VRSRect& objectRect,
                                   const VRSRect& repaintRect, COLORREF colour1, COLORREF colour2,
                                   uint32_t direction) {
    if (kind == FillSolid) {
        canvas.SetPen(colour1);
        canvas.SetBrush(colour1);
        canvas.Rectangle(canvas.GetNearestColour(colour1) == colour1 ? repaintRect : objectRect);
        return;
    }
    if (kind != FillGradient)
        return;
    const Channels from = ChannelsOf(colour1);
    const Channels to = ChannelsOf(colour2);
    const Channels span{to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    const int32_t depth = canvas.GetDeviceCaps(BITSPIXEL);
    if (depth == 8 || depth == 16) {
        WriteGradientPixels(canvas, objectRect, from, span, direction, depth);
        return;
    }
    const VRSClipScope scope(canvas);
    canvas.SetClipRect(repaintRect);
    DrawGradientLines(canvas, objectRect, repaintRect, from, span, direction);
}

void VRSBackground::DrawContent(const VRSRect& area, VRSDrawContext& canvas) {
    const VRSBackgroundProperties& record = GetBackgroundProperties();
    const VRSClipScope scope(canvas);
    canvas.SetClipRect(area);
    FillBackground(canvas, record.fillKind, GetRect(), area, record.colour1, record.colour2, record.direction);
    DrawChildren(area, canvas);
}

bool VRSBackground::IsEmpty(bool withChildren) {
    return GetBackgroundProperties().fillKind == FillNone && VRSGraphicalObject::IsEmpty(withChildren);
}

void VRSBackground::ComputeFlags() {
    VRSGraphicalObject::ComputeFlags();
    if (GetBackgroundProperties().fillKind == FillSolid && !HasImageChildToDraw())
        ClearFlags(VRSObjectFlags::KeepsSurface);
}

bool VRSBackground::HasImageChildToDraw() {
    bool found = false;
    ForEachGraphicalChild(*this, [&found](VRSGraphicalObject& child) {
        if (dynamic_cast<VRSImage*>(&child) && !child.IsEmpty(true))
            found = true;
    });
    return found;
}

// The fill fields are not optional: a record that ends among them is
// incomplete, and its object is not made.
void VRSBackground::VRSBackgroundProperties::Read(VRSCompiledFile& file) {
    VRSGraphicalObjectProperties::Read(file);
    uint8_t stored = FillNone;
    ReadField(file, stored);
    fillKind = stored;
    if (fillKind == FillSolid || fillKind == FillGradient)
        ReadField(file, colour1);
    if (fillKind != FillGradient)
        return;
    ReadField(file, colour2);
    ReadField(file, stored);
    direction = stored;
}

void VRSBackground::VRSBackgroundProperties::CopyFrom(const VRSObjectProperties& other) {
    if (const auto* record = dynamic_cast<const VRSBackgroundProperties*>(&other)) {
        fillKind = record->fillKind;
        colour1 = record->colour1;
        colour2 = record->colour2;
        direction = record->direction;
    }
    VRSGraphicalObjectProperties::CopyFrom(other);
}
