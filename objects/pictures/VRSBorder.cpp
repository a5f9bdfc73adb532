#include "objects/pictures/VRSBorder.h"

#include <algorithm>
#include <vector>

#include "core/tree/VRSObjectFlags.h"
#include "core/tree/VRSResourceObject.h"
#include "graphics/VRSClipScope.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSGfxImage.h"
#include "presentation/effects/VRSMaskBitmap.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
// Metafile pens and brushes of this colour leave a picture outline's
// inside to the parent.
constexpr COLORREF PictureTransparentColour = RGB(255, 0, 255);

// A pen of width 0 draws nothing; others draw inside the shape's rect.
void SetBorderPen(VRSDrawContext& canvas, int32_t width, COLORREF colour) {
    canvas.SetStyledPen(width, colour, width != 0 ? PS_INSIDEFRAME : PS_NULL);
}

// One ring of a band: a rectangle, or a rounded one while its radius lasts.
struct Ring {
    VRSRect rect;
    int32_t radius;
    int32_t width;
    COLORREF colour;
};

void DrawRingShape(VRSDrawContext& canvas, const VRSRect& rect, int32_t radius) {
    if (radius != 0)
        canvas.RoundRect(rect, 2 * radius, 2 * radius);
    else
        canvas.Rectangle(rect);
}

// The rings of styles 1 to 3 from the outside in: each next one lies inside
// the last by that one's width, and its radius shrinks as much, never below 0.
std::vector<Ring> RingsOf(const VRSBorder::VRSBorderProperties& record, const VRSRect& rect) {
    const int32_t n = record.width;
    std::vector<std::pair<int32_t, COLORREF>> bands;
    if (record.style == VRSBorder::Outline)
        bands = {{n, record.colour1}};
    if (record.style == VRSBorder::TripleBand)
        bands = {{n / 3, record.colour1}, {n - 2 * (n / 3), record.colour2}, {n / 3, record.colour1}};
    // Shades from colour 1 toward colour 2, each pen 2 wide over a step of 1.
    for (int32_t i = 0; record.style == VRSBorder::ShadedBand && i < n - 1; ++i) {
        const auto shade = [&](int32_t from, int32_t to) { return from + (to - from) * i / (n - 1); };
        const COLORREF c1 = record.colour1, c2 = record.colour2;
        bands.push_back({2, RGB(shade(GetRValue(c1), GetRValue(c2)), shade(GetGValue(c1), GetGValue(c2)),
                                shade(GetBValue(c1), GetBValue(c2)))});
    }
    std::vector<Ring> rings;
    VRSRect ring = rect;
    int32_t radius = record.radius;
    for (const auto& [width, colour] : bands) {
        rings.push_back({ring, radius, width, colour});
        const int32_t step = record.style == VRSBorder::ShadedBand ? 1 : width;
        ring.Inflate(-step, -step);
        radius = std::max(radius - step, 0);
    }
    return rings;
}

// Cuts the shape that draw() paints on a mask canvas, in coordinates of
// the object's rect (its top-left at 0, 0), out of the canvas's mask: what
// of the parent lies outside the shape becomes transparent. The mask is
// made only for the part of the rect inside the clip, however large the
// rect.
template <class DrawShape>
void CutOutOfParent(VRSDrawContext& canvas, const VRSRect& rect, DrawShape&& draw) {
    VRSRect visible;
    if (!visible.Intersect(rect, canvas.GetClipRect()))
        return;
    VRSRect local;
    visible.Offset(local, -rect.left, -rect.top);
    VRSMaskBitmap mask(visible.GetWidth(), visible.GetHeight());
    VRSDrawContext& shape = mask.GetCanvas();
    shape.SetOrigin(local.left, local.top);
    shape.ClearMask(local);
    shape.SetBrush(White);
    draw(shape, local);
    shape.CopyMaskTo(canvas, local, visible, SRCAND);
}

void DrawRings(VRSDrawContext& canvas, const std::vector<Ring>& rings, POINT offset) {
    for (const Ring& ring : rings) {
        SetBorderPen(canvas, ring.width, ring.colour);
        VRSRect moved;
        ring.rect.Offset(moved, offset.x, offset.y);
        DrawRingShape(canvas, moved, ring.radius);
    }
}

// Styles 100 and 101: n rings of 1 pixel from the outside in, the top and
// left sides in one colour, the bottom and right ones in the other; below
// full opacity the sides tint the parent instead.
void DrawEdges(VRSDrawContext& canvas, const VRSRect& rect, int32_t rings, COLORREF topLeft, COLORREF bottomRight,
               uint16_t opacity) {
    int32_t x0 = rect.left, y0 = rect.top, x1 = rect.right - 1, y1 = rect.bottom - 1;
    for (int32_t i = 0; i < rings; ++i, ++x0, ++y0, --x1, --y1) {
        if (opacity == VRSBorder::VRSGraphicalObjectProperties::Opaque) {
            canvas.SetPen(topLeft);
            canvas.Line(x0, y0, x0, y1);
            canvas.Line(x0, y0, x1, y0);
            canvas.SetPen(bottomRight);
            canvas.Line(x1, y0, x1, y1);
            canvas.Line(x0, y1, x1 + 1, y1);
            continue;
        }
        const int16_t weight = int16_t(opacity);
        canvas.Tint({x0, y0, x0 + 1, y1 + 1}, topLeft, weight);
        canvas.Tint({x0 + 1, y0, x1 + 1, y0 + 1}, topLeft, weight);
        canvas.Tint({x1, y0, x1 + 1, y1 + 1}, bottomRight, weight);
        canvas.Tint({x0, y1, x1 + 1, y1 + 1}, bottomRight, weight);
    }
}

} // namespace

VRSBorder::VRSBorder(const VRSBorder& other) : VRSGraphicalObject(other) {}

VRSBorder::~VRSBorder() = default;

void VRSBorder::EndPageInstance(bool active) {
    VRSGraphicalObject::EndPageInstance(active);
    picture.reset();
}

void VRSBorder::DrawContent(const VRSRect& area, VRSDrawContext& canvas) {
    DrawBorder(area, canvas);
    DrawChildren(area, canvas);
}

void VRSBorder::DrawBorder(const VRSRect& area, VRSDrawContext& canvas) {
    const VRSBorderProperties& record = GetBorderProperties();
    const VRSRect& rect = GetRect();
    const VRSClipScope scope(canvas);
    canvas.SetClipRect(area);
    canvas.SetNullBrush();
    switch (record.style) {
    case Outline:
    case TripleBand:
    case ShadedBand: {
        const std::vector<Ring> rings = RingsOf(record, rect);
        DrawRings(canvas, rings, {0, 0});
        if (record.radius != 0)
            CutOutOfParent(canvas, rect, [&](VRSDrawContext& shape, const VRSRect&) {
                DrawRings(shape, rings, {-rect.left, -rect.top});
            });
        break;
    }
    case EllipseOutline:
        SetBorderPen(canvas, record.width, record.colour1);
        canvas.Ellipse(rect);
        CutOutOfParent(canvas, rect, [&](VRSDrawContext& shape, const VRSRect&) {
            SetBorderPen(shape, record.width, White);
            shape.Ellipse({0, 0, rect.GetWidth(), rect.GetHeight()});
        });
        break;
    case PictureOutline:
        DrawPictureOutline(canvas, area);
        break;
    case RaisedEdges:
        DrawEdges(canvas, rect, record.width, record.colour1, record.colour2, record.edgeOpacity);
        break;
    case SunkenEdges:
        DrawEdges(canvas, rect, record.width, record.colour2, record.colour1, record.edgeOpacity);
        break;
    default:
        break;
    }
}

// The transparent colour is taken off the canvas again once the picture is
// drawn: the canvas is the parent's, and metafiles drawn on it later must
// keep their magenta shapes.
void VRSBorder::DrawPictureOutline(VRSDrawContext& canvas, const VRSRect& area) {
    const VRSRect& rect = GetRect();
    const bool madeNow = !picture;
    if (madeNow)
        picture = MakePicture(rect);
    if (!picture)
        return;
    canvas.SetTransparentColour(PictureTransparentColour);
    picture->Draw(canvas, rect, area);
    canvas.ClearTransparentColour();
    CutOutOfParent(canvas, rect, [&](VRSDrawContext& shape, const VRSRect& local) {
        picture->Draw(shape, {0, 0, rect.GetWidth(), rect.GetHeight()}, local);
    });
    if (madeNow)
        picture.reset();
}

std::unique_ptr<VRSGfxImage> VRSBorder::MakePicture(const VRSRect& rect) {
    const VRSObjectCode& code = GetBorderProperties().picture;
    if (code.category == 0 && code.classIndex == 0 && code.instance == 0)
        return nullptr;
    VRSResourceObject* resource = FindResource(code.GetClassCode(), code.instance);
    if (!resource)
        return nullptr;
    resource->Load(0);
    return CreateObjectImage(*resource, VRSImageParameters(), rect);
}

bool VRSBorder::IsEmpty(bool withChildren) {
    return GetBorderProperties().style == NoBorder && VRSGraphicalObject::IsEmpty(withChildren);
}

bool VRSBorder::AsksParentForMask() const {
    const VRSBorderProperties& record = GetBorderProperties();
    if (record.style == RaisedEdges || record.style == SunkenEdges)
        return false;
    return record.radius != 0 || record.style == EllipseOutline || record.style == PictureOutline;
}

void VRSBorder::ComputeFlags() {
    using namespace VRSObjectFlags;
    ClearFlags(KeepsSurface);
    AddFlags(NotOpaque | NeedsMask);
    auto* parent = dynamic_cast<VRSGraphicalObject*>(GetParent());
    if (parent && AsksParentForMask())
        parent->AddFlags(NotOpaque | NeedsMask | NotAtViewDepth);
    if (GetBorderProperties().style == NoBorder && AreChildrenEmpty())
        AddFlags(NothingToDraw);
    VRSGraphicalObject::ComputeFlags();
}

// Corners of radius k, and an ellipse of half-axes a and d, leave a rect
// whose sides lie a - a cos 45 degrees and d - d cos 45 degrees inside.
void VRSBorder::GetInnerRect(VRSRect& inner) const {
    const VRSBorderProperties& record = GetBorderProperties();
    inner = GetRect();
    if (record.style == NoBorder || record.style == PictureOutline)
        return;
    inner.Inflate(-record.width, -record.width);
    int32_t a = 0;
    int32_t d = 0;
    if (record.style == Outline || record.style == TripleBand || record.style == ShadedBand)
        a = d = record.radius;
    if (record.style == EllipseOutline) {
        a = (inner.GetWidth() + 1) / 2;
        d = (inner.GetHeight() + 1) / 2;
    }
    inner.Inflate(-(a - a * 707 / 1000), -(d - d * 707 / 1000));
}
