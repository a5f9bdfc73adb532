/*
 * Mirrors drawing onto a colour context and a mask context, so that the mask records in white
 * which pixels were painted. Callers pass logical coordinates; ToDevice or an inline subtraction
 * takes off the origin, and the mask's further offset sits in its viewport. Pens, brushes, fonts,
 * palette and clip are kept as selections that the destructor releases before it puts the mask's
 * viewport back. Pixel access runs as a pair, LockBits or LockMaskBits and then UnlockBits, and
 * goes through the surface when there is one. A new lock drops the one before it.
 */
#include "graphics/VRSDrawContext.h"

#include <algorithm>

#include "graphics/VRSBlit.h"
#include "graphics/VRSDrawingSurface.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
// What GetClipRect answers for an unclipped context.
constexpr VRSRect Unclipped(0, 0, -1, -1);

// The colour pixels of a lock: 24 bits, except on devices of 8 bits or fewer
// per pixel, whose own depth keeps the copy exact.
int LockDepth(int deviceBits) {
    // A 32-bit or 16-bit device is locked at 24 bits, an 8-bit one at 8 and a monochrome one at 1.
    return deviceBits > 8 ? 24 : deviceBits;
}

} // namespace

VRSDrawContext::VRSDrawContext(HDC colourDC, VRSDrawingSurface* surface) : colourDC(colourDC), surface(surface) {
    // With COLORONCOLOR a shrinking blit leaves out surplus rows and columns; the default mode
    // would combine them by and, which darkens colour images.
    if (colourDC)
        SetStretchBltMode(colourDC, COLORONCOLOR);
}

VRSDrawContext::~VRSDrawContext() {
    DeletePens();
    DeleteBrushes();
    RestorePalette();
    RemoveClip();
    ReleaseFont();
    // This is the condition under which SetMaskDC moved the viewport, so maskViewport is used only
    // when that call had an old origin to store.
    if (maskDC && (maskOrigin.x || maskOrigin.y))
        SetViewportOrgEx(maskDC, maskViewport.x, maskViewport.y, nullptr);
}

// Moving the mask context's viewport makes every drawing call on it land
// where the colour context's does; only clip regions, which are in device
// coordinates, are moved by hand.
void VRSDrawContext::SetMaskDC(HDC mask, POINT newMaskOrigin) {
    maskDC = mask;
    maskOrigin = newMaskOrigin;
    if (!maskDC)
        return;
    SetStretchBltMode(maskDC, COLORONCOLOR);
    // With a mask origin of (10, 20) the viewport becomes (-10, -20), and a point drawn at (15,
    // 25) on the colour context lands at (5, 5) on the mask. The old origin is kept for the
    // destructor.
    if (maskOrigin.x || maskOrigin.y)
        SetViewportOrgEx(maskDC, -maskOrigin.x, -maskOrigin.y, &maskViewport);
}

// A clip that is already set stays where it is in device pixels; GetClipRect will report it
// shifted by the new origin.
void VRSDrawContext::SetOrigin(int32_t x, int32_t y) {
    origin = {x, y};
}

int VRSDrawContext::GetDeviceCaps(int index) const {
    // With a surface present, its own colour depth is the answer, whatever the context reports;
    // other indexes go to the colour context.
    if (index == BITSPIXEL && surface)
        return surface->GetColorDepth();
    return ::GetDeviceCaps(colourDC, index);
}

COLORREF VRSDrawContext::GetNearestColour(COLORREF colour) const {
    return ::GetNearestColor(colourDC, colour);
}

// With the origin at (100, 50), the logical point (110, 60) becomes (10, 10). The mask origin must
// not be subtracted here, since the mask's viewport already does it.
VRSRect VRSDrawContext::ToDevice(const VRSRect& rect) const {
    VRSRect device = rect;
    device.SubtractPoint(origin.x, origin.y);
    return device;
}

std::vector<POINT> VRSDrawContext::ToDevice(const POINT* points, int32_t count) const {
    // A negative count gives an empty vector; without the clamp the end of the range would lie
    // before its start.
    std::vector<POINT> device(points, points + std::max(count, 0));
    for (POINT& point : device) {
        point.x -= origin.x;
        point.y -= origin.y;
    }
    return device;
}

// Pens and brushes.

void VRSDrawContext::SelectCreated(VRSSelectedObject& tool, HDC dc, HGDIOBJ created, VRSGraphicsError createError) {
    // When creation fails the earlier tool is released as well, so that drawing does not go on
    // with a pen or brush the caller meant to replace.
    if (!created) {
        tool.Release();
        VRSReportGraphicsError(createError);
    } else if (!tool.Select(dc, created, true)) {
        VRSReportGraphicsError(VRSErrorSelectObject);
    }
}

void VRSDrawContext::SelectStock(VRSSelectedObject& tool, HDC dc, int stockObject) {
    if (!tool.Select(dc, GetStockObject(stockObject), false))
        VRSReportGraphicsError(VRSErrorSelectObject);
}

void VRSDrawContext::SetBrushOrigin(HDC dc) {
    SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
}

void VRSDrawContext::SetPen(COLORREF colour) {
    if (colourDC)
        SelectCreated(colourPen, colourDC, CreatePen(PS_SOLID, 1, colour), VRSErrorCreatePen);
    // The stock white pen is solid and one pixel wide like the colour pen, so the same pixels are
    // marked whatever the colour is.
    if (maskDC)
        SelectStock(maskPen, maskDC, WHITE_PEN);
}

void VRSDrawContext::SetPenRGB(uint8_t red, uint8_t green, uint8_t blue) {
    SetPen(RGB(red, green, blue));
}

void VRSDrawContext::SetStyledPen(int width, COLORREF colour, int style) {
    if (colourDC)
        SelectCreated(colourPen, colourDC, CreatePen(style, width, colour), VRSErrorCreatePen);
    // Width and style are repeated on the mask so that both lines cover the same pixels; only the
    // colour differs.
    if (maskDC)
        SelectCreated(maskPen, maskDC, CreatePen(style, width, White), VRSErrorCreatePen);
}

void VRSDrawContext::SetBrush(COLORREF colour) {
    if (colourDC) {
        SelectCreated(colourBrush, colourDC, CreateSolidBrush(colour), VRSErrorCreateBrush);
        SetBrushOrigin(colourDC);
    }
    SetMaskBrush(true);
}

void VRSDrawContext::SetBrushRGB(uint8_t red, uint8_t green, uint8_t blue) {
    SetBrush(RGB(red, green, blue));
}

void VRSDrawContext::SetNullBrush() {
    if (colourDC)
        SelectStock(colourBrush, colourDC, NULL_BRUSH);
    // With a null brush on the mask too, the inside of a shape is not marked as painted, only its
    // outline.
    if (maskDC)
        SelectStock(maskBrush, maskDC, NULL_BRUSH);
}

// Changes the mask's pen alone: with black, shapes still drawn in colour take their outline out of
// the mask. The next SetPen or SetStyledPen makes it white again.
void VRSDrawContext::SetMaskPen(bool white, int width, int style) {
    if (maskDC)
        SelectCreated(maskPen, maskDC, CreatePen(style, width, white ? White : Black), VRSErrorCreatePen);
}

void VRSDrawContext::SetMaskBrush(bool white) {
    if (!maskDC)
        return;
    SelectCreated(maskBrush, maskDC, CreateSolidBrush(white ? White : Black), VRSErrorCreateBrush);
    SetBrushOrigin(maskDC);
}

void VRSDrawContext::DeletePens() {
    colourPen.Release();
    maskPen.Release();
}

void VRSDrawContext::DeleteBrushes() {
    colourBrush.Release();
    maskBrush.Release();
}

// Text.

void VRSDrawContext::SetTextColour(COLORREF colour) {
    if (colourDC)
        SetTextColor(colourDC, colour);
    // Even black text has to be white here, or its pixels would count as unpainted.
    if (maskDC)
        SetTextColor(maskDC, White);
}

void VRSDrawContext::SetBkMode(int mode) {
    OnBoth([&](HDC dc) { ::SetBkMode(dc, mode); });
}

void VRSDrawContext::SetFont(const LOGFONTA& font) {
    // The old font goes first, so if creation fails neither the old nor a new font remains
    // selected by this object.
    ReleaseFont();
    HFONT created = CreateFontIndirectA(&font);
    if (!created) {
        VRSReportGraphicsError(VRSErrorCreateFont);
        return;
    }
    ownFont.Reset(created);
    SelectFontIntoBoth(created);
}

void VRSDrawContext::SelectFont(HFONT font) {
    // Only a font made by SetFont needs releasing before the switch. A null font therefore drops
    // such a font, but leaves one selected through this method in place.
    if (ownFont)
        ReleaseFont();
    if (font)
        SelectFontIntoBoth(font);
}

void VRSDrawContext::SelectFontIntoBoth(HFONT font) {
    if (colourDC)
        colourFont.Select(colourDC, font, false);
    if (maskDC)
        maskFont.Select(maskDC, font, false);
}

void VRSDrawContext::ReleaseFont() {
    // Both contexts must let go of the font before ownFont deletes it, because a GDI object should
    // not be deleted while it is selected.
    colourFont.Release();
    maskFont.Release();
    ownFont.Reset();
}

void VRSDrawContext::TextOut(int32_t x, int32_t y, const char* text, int32_t length, const int* advances) {
    // Null advances give the font's default spacing; otherwise the array sets the distance between
    // characters, the same on both contexts.
    OnBoth([&](HDC dc) { ::ExtTextOutA(dc, x - origin.x, y - origin.y, 0, nullptr, text, UINT(length), advances); });
}

bool VRSDrawContext::GetTextMetrics(TEXTMETRICA& metrics) const {
    return ::GetTextMetricsA(colourDC, &metrics);
}

bool VRSDrawContext::GetTextExtent(const char* text, int32_t length, SIZE& size) const {
    return GetTextExtentPoint32A(colourDC, text, length, &size);
}

bool VRSDrawContext::GetTextExtentEx(const char* text, int32_t length, int32_t maximumWidth, int* fitCount,
                                     int* widths, SIZE& size) const {
    return GetTextExtentExPointA(colourDC, text, length, maximumWidth, fitCount, widths, &size);
}

void VRSDrawContext::SetTextJustification(int32_t extra, int32_t count) {
    OnBoth([&](HDC dc) { ::SetTextJustification(dc, extra, count); });
}

// Primitives.

void VRSDrawContext::MoveTo(int32_t x, int32_t y) {
    // Each context keeps its own current position, so both have to be moved for a later LineTo to
    // start at the same point.
    OnBoth([&](HDC dc) { MoveToEx(dc, x - origin.x, y - origin.y, nullptr); });
}

void VRSDrawContext::LineTo(int32_t x, int32_t y) {
    OnBoth([&](HDC dc) { ::LineTo(dc, x - origin.x, y - origin.y); });
}

void VRSDrawContext::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // GDI leaves out the end point of a line, so the pixel at (x2, y2) is not drawn, but it
    // becomes the current position.
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void VRSDrawContext::Rectangle(const VRSRect& rect) {
    const VRSRect d = ToDevice(rect);
    OnBoth([&](HDC dc) { ::Rectangle(dc, d.left, d.top, d.right, d.bottom); });
}

void VRSDrawContext::RoundRect(const VRSRect& rect, int32_t ellipseWidth, int32_t ellipseHeight) {
    const VRSRect d = ToDevice(rect);
    OnBoth([&](HDC dc) { ::RoundRect(dc, d.left, d.top, d.right, d.bottom, ellipseWidth, ellipseHeight); });
}

void VRSDrawContext::Ellipse(const VRSRect& rect) {
    const VRSRect d = ToDevice(rect);
    OnBoth([&](HDC dc) { ::Ellipse(dc, d.left, d.top, d.right, d.bottom); });
}

void VRSDrawContext::Polyline(const POINT* points, int32_t count) {
    const std::vector<POINT> device = ToDevice(points, count);
    OnBoth([&](HDC dc) { ::Polyline(dc, device.data(), count); });
}

void VRSDrawContext::PolyBezier(const POINT* points, int32_t count) {
    const std::vector<POINT> device = ToDevice(points, count);
    OnBoth([&](HDC dc) { ::PolyBezier(dc, device.data(), count); });
}

void VRSDrawContext::Polygon(const POINT* points, int32_t count) {
    const std::vector<POINT> device = ToDevice(points, count);
    OnBoth([&](HDC dc) { ::Polygon(dc, device.data(), count); });
}

void VRSDrawContext::FloodFill(int32_t x, int32_t y, COLORREF boundary) {
    if (colourDC)
        ::FloodFill(colourDC, x - origin.x, y - origin.y, boundary);
    // Outlines are white on the mask whatever their colour, so the fill stops at white there
    // instead of at the caller's boundary colour.
    if (maskDC)
        ::FloodFill(maskDC, x - origin.x, y - origin.y, White);
}

// Mask operations.

void VRSDrawContext::ClearMask(const VRSRect& rect) {
    const VRSRect d = ToDevice(rect);
    // BLACKNESS ignores the selected brush, so the mask can be cleared without touching maskBrush.
    if (maskDC)
        ::PatBlt(maskDC, d.left, d.top, d.GetWidth(), d.GetHeight(), BLACKNESS);
}

void VRSDrawContext::FillMask(const VRSRect& rect) {
    const VRSRect d = ToDevice(rect);
    if (maskDC)
        ::PatBlt(maskDC, d.left, d.top, d.GetWidth(), d.GetHeight(), WHITENESS);
}

void VRSDrawContext::SetMaskPixel(int32_t x, int32_t y) {
    if (maskDC)
        SetPixel(maskDC, x - origin.x, y - origin.y, White);
}

void VRSDrawContext::ClearMaskPixel(int32_t x, int32_t y) {
    if (maskDC)
        SetPixel(maskDC, x - origin.x, y - origin.y, Black);
}

void VRSDrawContext::CopyMaskTo(VRSDrawContext& target, const VRSRect& source, const VRSRect& destination,
                                DWORD rasterOp) {
    if (!maskDC || !target.maskDC)
        return;
    // The two contexts may have different origins, so each rect is converted by the context it
    // belongs to.
    const VRSRect s = ToDevice(source);
    const VRSRect d = target.ToDevice(destination);
    VRSBlit(target.maskDC, d, maskDC, s, rasterOp);
}

// Clipping.

VRSRect VRSDrawContext::GetClipRect() const {
    // The answer (0, 0, -1, -1) can be handed back to SetClipRect, which takes it as a request to
    // remove the clip, so saving and restoring a clip works for an unclipped context too.
    if (!clipRegion)
        return Unclipped;
    RECT box;
    GetRgnBox(clipRegion.Get(), &box);
    VRSRect logical(box.left, box.top, box.right, box.bottom);
    logical.AddPoint(origin.x, origin.y);
    return logical;
}

void VRSDrawContext::SetClipRect(const VRSRect& rect) {
    // Only the inverted form stands for "unclipped": a real clip whose right
    // edge happens to be at -1 still clips.
    if (rect.right == -1 && rect.left > rect.right) {
        RemoveClip();
        return;
    }
    const VRSRect device = ToDevice(rect);
    VRSRect clip;
    // A new clip only narrows the present one: with the origin at 0, a clip from 0 to 100 followed
    // by one from 50 to 200 leaves 50 to 100. To widen it, call RemoveClip first.
    if (clipRegion) {
        RECT box;
        GetRgnBox(clipRegion.Get(), &box);
        clip.Intersect(device, VRSRect(box.left, box.top, box.right, box.bottom));
    } else {
        // Windows would turn an inverted rect round; it clips everything.
        clip.Intersect(device, device);
    }
    HRGN region = CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom);
    if (!region) {
        // Returning before the reset keeps the earlier clip in force.
        VRSReportGraphicsError(VRSErrorCreateRegion);
        return;
    }
    clipRegion.Reset(region);
    SelectClip(region);
}

void VRSDrawContext::RemoveClip() {
    // Contexts that were not clipped through this object keep whatever clip they came with.
    if (!clipRegion)
        return;
    SelectClip(nullptr);
    clipRegion.Reset();
}

// The region is copied by each selection, so moving it for the mask and
// back leaves it as it was.
void VRSDrawContext::SelectClip(HRGN region) {
    if (colourDC)
        SelectClipRgn(colourDC, region);
    if (!maskDC)
        return;
    // A region starting at x = 30 with a mask origin of 10 must start at 20 on the mask. A null
    // region, which removes the clip, has nothing to move.
    const bool moved = region && (maskOrigin.x || maskOrigin.y);
    if (moved)
        OffsetRgn(region, -maskOrigin.x, -maskOrigin.y);
    SelectClipRgn(maskDC, region);
    if (moved)
        OffsetRgn(region, maskOrigin.x, maskOrigin.y);
}

// Palette.

void VRSDrawContext::SelectPalette(HPALETTE newPalette) {
    // The earlier palette is restored even when the new one is null, so after that error no
    // palette of the caller's stays selected. Selecting does not map the colours yet; that takes a
    // call to RealizePalette.
    RestorePalette();
    if (!newPalette) {
        VRSReportGraphicsError(VRSErrorNoPalette);
        return;
    }
    if (colourDC)
        selectedPalette.Select(colourDC, newPalette, false);
}

void VRSDrawContext::RestorePalette() {
    selectedPalette.Release();
}

void VRSDrawContext::RealizePalette() {
    if (colourDC)
        ::RealizePalette(colourDC);
}

// Direct pixel access.

bool VRSDrawContext::BeginLock(const VRSRect& rect) {
    // GDI may hold drawing calls back in a batch; without the flush the pixels read next could
    // lack them.
    GdiFlush();
    // An earlier lock is dropped without being copied back, so its changes are lost unless
    // UnlockBits(true) came first.
    ReleaseLock();
    return rect.GetWidth() > 0 && rect.GetHeight() > 0;
}

void* VRSDrawContext::LockMask(const VRSRect& deviceRect, BITMAPINFOHEADER*& maskHeader) {
    if (!maskDC)
        return nullptr;
    maskLock = std::make_unique<VRSLockedDib>(maskDC, deviceRect, 1, nullptr);
    if (maskLock->GetBits())
        maskHeader = maskLock->GetHeader();
    return maskLock->GetBits();
}

void VRSDrawContext::LockBits(void*& colourBits, void*& maskBits, BITMAPINFOHEADER*& header, const VRSRect& rect) {
    colourBits = nullptr;
    maskBits = nullptr;
    header = nullptr;
    if (surface) {
        ReleaseLock();
        VRSRect locked = rect;
        surface->LockBits(colourBits, maskBits, header, locked);
        // The lock is recorded only if the surface gave out pixels, and with the rect as the
        // surface call left it, not as the caller passed it.
        if (colourBits || maskBits)
            lockedRect = ToDevice(locked);
        return;
    }
    if (!BeginLock(rect))
        return;
    const VRSRect device = ToDevice(rect);
    if (colourDC || maskDC)
        lockedRect = device;
    if (colourDC) {
        const int depth = LockDepth(GetDeviceCaps(BITSPIXEL));
        // Only 8-bit pixels are indexes into the host palette; the other depths are locked without
        // one.
        VRSPalette* colours = depth == 8 ? VRSGetHostPalette() : nullptr;
        colourLock = std::make_unique<VRSLockedDib>(colourDC, device, depth, colours);
        colourBits = colourLock->GetBits();
        if (colourBits)
            header = colourLock->GetHeader();
    }
    // The mask's header is not passed on: header describes the colour pixels and stays null when
    // there are none, even if maskBits is set. LockMaskBits is the call that returns a mask
    // header.
    BITMAPINFOHEADER* maskHeader = nullptr;
    maskBits = LockMask(device, maskHeader);
}

void VRSDrawContext::LockMaskBits(void*& maskBits, BITMAPINFOHEADER*& maskHeader, const VRSRect& rect) {
    maskBits = nullptr;
    maskHeader = nullptr;
    if (surface) {
        ReleaseLock();
        VRSRect locked = rect;
        surface->LockMaskBits(maskBits, maskHeader, locked);
        if (maskBits)
            lockedRect = ToDevice(locked);
        return;
    }
    // BeginLock comes first in the test, so an earlier lock is dropped even when there is no mask
    // to lock.
    if (!BeginLock(rect) || !maskDC)
        return;
    lockedRect = ToDevice(rect);
    maskBits = LockMask(*lockedRect, maskHeader);
}

void VRSDrawContext::UnlockBits(bool writeBack) {
    if (surface) {
        surface->UnlockBits(writeBack);
        ReleaseLock();
        return;
    }
    // Without writeBack the changed pixels are discarded and the contexts stay as they were.
    if (writeBack) {
        if (colourLock)
            colourLock->CopyBack(colourDC);
        if (maskLock)
            maskLock->CopyBack(maskDC);
    }
    // Pointers handed out by LockBits or LockMaskBits must not be used from here on.
    ReleaseLock();
}

void VRSDrawContext::ReleaseLock() {
    colourLock.reset();
    maskLock.reset();
    lockedRect.reset();
}
