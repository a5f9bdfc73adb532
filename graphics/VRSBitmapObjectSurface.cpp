/*
 * Keeps a colour bitmap and an optional mask, draws from them and gives access to their pixels.
 * Both ways of creating them begin with FreeBitmaps, so old locks, contexts and pixel pointers are
 * gone before new bitmaps exist. GetCanvas builds the contexts on demand, and DrawTo and BlitRect
 * release them after copying. A lock of the DIB form hands out the bitmap's own memory, while the
 * compatible form copies pixels into temporaries that UnlockBits can write back.
 */
#include "graphics/VRSBitmapObjectSurface.h"

#include "graphics/VRSClipScope.h"
#include "graphics/VRSGraphicsHost.h"
#include "graphics/VRSPalette.h"
#include "graphics/VRSScreenDC.h"
#include "graphics/VRSSurfaceView.h"

namespace {

int32_t ScreenDepth() {
    const VRSScreenDC screen;
    return GetDeviceCaps(screen.Get(), BITSPIXEL);
}

} // namespace

VRSBitmapObjectSurface::VRSBitmapObjectSurface(const VRSRect& rect, bool withMask, bool forceDIB,
                                               VRSSurfaceView* view, VRSDrawingSurface* parent)
    : VRSBitmapObjectSurface(rect, parent) {
    CreateBitmapsAtDepth(view, forceDIB, withMask, view ? view->GetColorDepth() : ScreenDepth());
}

VRSBitmapObjectSurface::VRSBitmapObjectSurface(const VRSRect& rect, VRSDrawingSurface* parent)
    : VRSObjectSurface(parent) {
    // The base version only has to store the bounds here; this class's own SetBounds would go on
    // to create bitmaps before their form and depth are chosen.
    VRSDrawingSurface::SetBounds(Normalised(rect));
}

void VRSBitmapObjectSurface::CreateBitmapsAtDepth(VRSSurfaceView* newView, bool forceDIB, bool newWithMask,
                                                  int32_t depth) {
    view = newView;
    // A 16-bit view on a 32-bit screen gets a 24-bit DIB section; on a 16-bit screen it stays
    // compatible at depth 16 unless a DIB is forced.
    dib = forceDIB || (view && view->ForceDIBSurfaces()) || depth != ScreenDepth();
    withMask = newWithMask;
    colourDepth = dib ? DIBDepth(depth) : depth;
    if (dib)
        CreateDibBitmaps();
    else
        CreateCompatibleBitmaps();
}

int32_t VRSBitmapObjectSurface::DIBDepth(int32_t depth) {
    return depth > 8 ? 24 : 8;
}

VRSRect VRSBitmapObjectSurface::Normalised(const VRSRect& rect) {
    // Equal edges pass unchanged, and such an empty surface gets no bitmaps. Only crossed edges
    // are replaced: (10, 10, 5, 20) becomes (10, 10, 11, 11).
    if (rect.right >= rect.left && rect.bottom >= rect.top)
        return rect;
    return {rect.left, rect.top, rect.left + 1, rect.top + 1};
}

// Creation.

void VRSBitmapObjectSurface::FreeBitmaps() {
    // The lock and the canvas go first, since GDI does not delete a bitmap that is still selected
    // into a context.
    ReleaseLock();
    ReleaseCanvas();
    colourBitmap.Reset();
    maskBitmap.Reset();
    // The pixels of a DIB section belong to its bitmap, so these pointers end with it.
    colourBits = nullptr;
    maskBits = nullptr;
    colourInfo = {};
    maskInfo = {};
}

void VRSBitmapObjectSurface::FillBlack(HBITMAP bitmap) {
    const VRSBitmapDC dc(bitmap);
    if (dc.Get())
        PatBlt(dc.Get(), 0, 0, GetBounds().GetWidth(), GetBounds().GetHeight(), BLACKNESS);
}

void VRSBitmapObjectSurface::CreateCompatibleBitmaps() {
    FreeBitmaps();
    const int32_t width = GetBounds().GetWidth();
    const int32_t height = GetBounds().GetHeight();
    if (width > 0 && height > 0) {
        const VRSScreenDC screen;
        // Made from the screen's context, because a new memory context holds a one-bit bitmap and
        // anything compatible with it would be monochrome.
        colourBitmap.Reset(CreateCompatibleBitmap(screen.Get(), width, height));
        if (withMask)
            maskBitmap.Reset(CreateBitmap(width, height, 1, 1, nullptr));
        for (HBITMAP bitmap : {colourBitmap.Get(), maskBitmap.Get()}) {
            if (bitmap)
                FillBlack(bitmap);
        }
        if (!colourBitmap || (withMask && !maskBitmap))
            VRSReportGraphicsError(VRSErrorCreateBitmap);
    }
    VRSObjectSurface::InvalidateAll();
}

void VRSBitmapObjectSurface::CreateDibSection(VRSSectionHeader& info, int depth, VRSGdiObject<HBITMAP>& bitmap,
                                              void*& bits) {
    info.Describe(GetBounds().GetWidth(), GetBounds().GetHeight(), depth, depth == 8 ? VRSGetHostPalette() : nullptr);
    const VRSScreenDC screen;
    bitmap.Reset(CreateDIBSection(screen.Get(), info.AsBitmapInfo(), DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) {
        // The lock methods test these pixels to decide whether there is a header to give.
        bits = nullptr;
        VRSReportGraphicsError(VRSErrorCreateBitmap);
        return;
    }
    FillBlack(bitmap.Get());
}

void VRSBitmapObjectSurface::CreateDibBitmaps() {
    FreeBitmaps();
    if (GetBounds().GetWidth() > 0 && GetBounds().GetHeight() > 0) {
        CreateDibSection(colourInfo, colourDepth, colourBitmap, colourBits);
        if (withMask)
            CreateDibSection(maskInfo, 1, maskBitmap, maskBits);
    }
    VRSObjectSurface::InvalidateAll();
}

// Bounds.

void VRSBitmapObjectSurface::MoveTo(int32_t x, int32_t y, bool notify) {
    // The parent is invalidated before and after the move, so that both the place left and the
    // place taken are redrawn.
    if (notify)
        InvalidateParent(GetBounds());
    if (canvas)
        canvas->SetOrigin(x, y);
    VRSDrawingSurface::MoveTo(x, y, notify);
    if (notify)
        InvalidateParent(GetBounds());
}

void VRSBitmapObjectSurface::SetBounds(const VRSRect& rect) {
    const VRSRect bounds = Normalised(rect);
    if (bounds == GetBounds())
        return;
    // Stored before the bitmaps are made, as the creating methods take their size from GetBounds.
    // Equal bounds returned above, which keeps the existing picture.
    VRSDrawingSurface::SetBounds(bounds);
    if (dib)
        CreateDibBitmaps();
    else
        CreateCompatibleBitmaps();
}

// Drawing.

VRSDrawContext* VRSBitmapObjectSurface::GetCanvas() {
    if (!canvas) {
        colourDC = std::make_unique<VRSBitmapDC>(colourBitmap.Get());
        canvas = std::make_unique<VRSDrawContext>(colourDC->Get(), this);
        canvas->SetOrigin(GetBounds().left, GetBounds().top);
        if (withMask) {
            maskDC = std::make_unique<VRSBitmapDC>(maskBitmap.Get());
            canvas->SetMaskDC(maskDC->Get());
        }
    }
    // Selected on each call and not only for a new canvas, so a canvas that stays alive follows a
    // change of the host palette.
    if (VRSPalette* palette = VRSGetHostPalette())
        canvas->SelectPalette(palette->GetHPalette());
    return canvas.get();
}

void VRSBitmapObjectSurface::ReleaseCanvas() {
    canvas.reset();
    maskDC.reset();
    colourDC.reset();
}

void VRSBitmapObjectSurface::DrawTo(const VRSRect& source, const VRSRect& destination, VRSDrawContext* extraMask,
                                    VRSDrawContext* target, int32_t transparency) {
    if (!target && GetParent())
        target = GetParent()->GetCanvas();
    if (!target)
        return;
    VRSDrawContext& own = *GetCanvas();
    {
        // The inner block ends this scope before ReleaseCanvas, because its destructor still sets
        // the origin and clip of the canvas.
        const VRSClipScope scope(own);
        if (transparency == 0)
            own.CopyTo(*target, extraMask, source, destination);
        else
            own.BlendMasked(*target, extraMask, source, destination, 255 - transparency);
    }
    ReleaseCanvas();
}

void VRSBitmapObjectSurface::BlitRect(const VRSRect& source, const VRSRect& destination, VRSDrawContext& target) {
    if (!view)
        return;
    GetCanvas()->CopyTo(target, nullptr, source, destination);
    ReleaseCanvas();
}

void VRSBitmapObjectSurface::ScrollRect(const VRSRect& rect, int32_t, int32_t, VRSRect& invalid) {
    invalid = rect;
}

// Pixel access.

void VRSBitmapObjectSurface::ReleaseLock() {
    colourLock.reset();
    maskLock.reset();
}

bool VRSBitmapObjectSurface::LockArea(VRSRect& rect, bool widen16, VRSRect& pixels) {
    // GDI may batch drawing calls; flushing completes them before pixels are copied.
    GdiFlush();
    // A surface holds one lock at a time: a new one drops the earlier copies, along with changes
    // that were not written back.
    ReleaseLock();
    VRSRect area;
    const bool inside = area.Intersect(rect, GetBounds());
    rect = area;
    if (!inside || !colourBitmap)
        return false;
    // 16-bit rows of an odd width that leaves one pixel over are copied one
    // pixel wider.
    if (widen16 && colourDepth == 16 && rect.GetWidth() % 4 == 1)
        ++rect.right;
    // The rect stays in page coordinates for the caller, while pixels counts from the bitmap's
    // corner. With bounds starting at (100, 50), a 16-bit rect (110, 60, 115, 70) is 5 wide, is
    // widened to end at 116 and gives pixels (10, 10, 16, 20).
    pixels = rect;
    pixels.SubtractPoint(GetBounds().left, GetBounds().top);
    // The copies come from the memory contexts, which the canvas holds.
    GetCanvas();
    return true;
}

void VRSBitmapObjectSurface::LockBits(void*& colour, void*& mask, BITMAPINFOHEADER*& header, VRSRect& rect) {
    // Cleared first, so a caller sees null pointers when there is nothing to lock.
    colour = nullptr;
    mask = nullptr;
    header = nullptr;
    if (dib) {
        GdiFlush();
        colour = colourBits;
        mask = maskBits;
        header = colourBits ? &colourInfo.header : nullptr;
        rect = GetBounds();
        return;
    }
    VRSRect pixels;
    if (!LockArea(rect, true, pixels))
        return;
    // The copy has 8 or 24 bits whatever the bitmap has, so a 16-bit or 32-bit surface is read as
    // 24.
    const int depth = colourDepth >= 9 ? 24 : 8;
    colourLock = std::make_unique<VRSLockedDib>(colourDC->Get(), pixels, depth,
                                                depth == 8 ? VRSGetHostPalette() : nullptr);
    colour = colourLock->GetBits();
    header = colour ? colourLock->GetHeader() : nullptr;
    if (maskDC) {
        maskLock = std::make_unique<VRSLockedDib>(maskDC->Get(), pixels, 1, nullptr);
        mask = maskLock->GetBits();
    }
}

void VRSBitmapObjectSurface::LockMaskBits(void*& mask, BITMAPINFOHEADER*& header, VRSRect& rect) {
    mask = nullptr;
    header = nullptr;
    if (!withMask)
        return;
    if (dib) {
        mask = maskBits;
        header = maskBits ? &maskInfo.header : nullptr;
        rect = GetBounds();
        return;
    }
    VRSRect pixels;
    // The rect is not widened here, unlike in LockBits. On success LockArea has called GetCanvas,
    // which creates the mask context used below.
    if (!LockArea(rect, false, pixels))
        return;
    maskLock = std::make_unique<VRSLockedDib>(maskDC->Get(), pixels, 1, nullptr);
    mask = maskLock->GetBits();
    header = mask ? maskLock->GetHeader() : nullptr;
}

void VRSBitmapObjectSurface::UnlockBits(bool writeBack) {
    // Changes to a DIB section went straight into the bitmap, so there is nothing to copy back,
    // even when writeBack is false.
    if (dib)
        return;
    if (writeBack && (colourLock || maskLock)) {
        // The canvas may have been released since the lock, by DrawTo for example, and copying
        // back needs its contexts.
        GetCanvas();
        if (colourLock)
            colourLock->CopyBack(colourDC->Get());
        if (maskLock)
            maskLock->CopyBack(maskDC->Get());
    }
    ReleaseLock();
}
