#pragma once
#include <cstdint>
#include <memory>

#include <windows.h>

#include "foundation/VRSRect.h"
#include "graphics/VRSBitmapDC.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSGdiObject.h"
#include "graphics/VRSLockedDib.h"
#include "graphics/VRSObjectSurface.h"
#include "graphics/VRSSectionHeader.h"

class VRSSurfaceView;

// An off-screen bitmap that a page or a page object is drawn into once and
// copied from many times, with an optional one-bit mask of the same size.
// The colour bitmap is either compatible with the screen, which blits
// fastest, or a top-down DIB section of 8 or 24 bits, whose pixels can be
// reached directly and whose depth may differ from the screen's.
//
// Pixel (0, 0) of the bitmaps is the bounds' top-left corner, which is the
// canvas's origin, so callers draw in page coordinates. Memory contexts exist
// only between GetCanvas and ReleaseCanvas, so that many surfaces do not hold
// device contexts between frames. Failing GDI calls are reported and the
// surface goes on with what it has; one without bitmaps draws nothing.
class VRSBitmapObjectSurface : public VRSObjectSurface {
public:
    // Makes the bitmaps at once, of the kind the view and the flag choose.
    VRSBitmapObjectSurface(const VRSRect& rect, bool withMask, bool forceDIB, VRSSurfaceView* view,
                           VRSDrawingSurface* parent);
    // Bounds alone: a derived class creates the bitmaps itself, at a depth
    // of its own (CreateBitmapsAtDepth).
    VRSBitmapObjectSurface(const VRSRect& rect, VRSDrawingSurface* parent);

    void MoveTo(int32_t x, int32_t y, bool notify) override;
    // A new rect recreates the bitmaps, black and all dirty.
    void SetBounds(const VRSRect& rect) override;
    VRSDrawContext* GetCanvas() override;
    // A DIB surface gives its own pixels and its whole bounds as the rect; a
    // screen-compatible one copies the rect (cut to the bounds) out.
    void LockBits(void*& colourBits, void*& maskBits, BITMAPINFOHEADER*& header, VRSRect& rect) override;
    void LockMaskBits(void*& maskBits, BITMAPINFOHEADER*& header, VRSRect& rect) override;
    void UnlockBits(bool writeBack) override;
    int32_t GetColorDepth() const override { return colourDepth; }
    // Scrolls nothing: the whole rect is to be redrawn.
    void ScrollRect(const VRSRect& rect, int32_t dx, int32_t dy, VRSRect& invalid) override;
    // Without a target, into the parent's canvas; without either, nothing.
    // Callers pass 256 - opacity: 0 copies, others blend with weight
    // 255 - transparency, so from 255 on nothing is blended.
    void DrawTo(const VRSRect& source, const VRSRect& destination, VRSDrawContext* extraMask,
                VRSDrawContext* target, int32_t transparency) override;
    // Deletes the canvas and the memory contexts; the bitmaps stay.
    virtual void ReleaseCanvas();

    // A plain copy into the target; only a surface that has a view copies.
    void BlitRect(const VRSRect& source, const VRSRect& destination, VRSDrawContext& target);
    bool IsDIB() const { return dib; }
    bool HasMask() const { return withMask; }

protected:
    // Creates the bitmaps for the bounds at the depth (the view's, or one of
    // the derived class's own). The DIB form is taken when forced, when the
    // view asks for it or when the depth is not the screen's; the depth it
    // gets then is 8 or 24, the nearer one.
    void CreateBitmapsAtDepth(VRSSurfaceView* newView, bool forceDIB, bool newWithMask, int32_t depth);

private:
    static int32_t DIBDepth(int32_t depth);
    // Both (re)create the bitmaps for the bounds, black and transparent, and
    // invalidate the whole surface.
    void CreateCompatibleBitmaps();
    void CreateDibBitmaps();
    // An inverted rect becomes one pixel at its top-left corner.
    static VRSRect Normalised(const VRSRect& rect);
    void FreeBitmaps();
    void FillBlack(HBITMAP bitmap);
    void CreateDibSection(VRSSectionHeader& info, int depth, VRSGdiObject<HBITMAP>& bitmap, void*& bits);
    // Drops the temporaries of a screen-compatible lock.
    void ReleaseLock();
    // Starts a lock of a device bitmap: cuts the rect to the bounds (and
    // widens 16-bit ones when asked) and gives the pixels it covers; false
    // when nothing is left to copy.
    bool LockArea(VRSRect& rect, bool widen16, VRSRect& pixels);

    VRSSurfaceView* view = nullptr;
    bool dib = false;
    bool withMask = false;
    int32_t colourDepth = 0;
    VRSGdiObject<HBITMAP> colourBitmap;
    VRSGdiObject<HBITMAP> maskBitmap;
    // The pixels and headers of DIB sections.
    void* colourBits = nullptr;
    void* maskBits = nullptr;
    VRSSectionHeader colourInfo{};
    VRSSectionHeader maskInfo{};
    // While a canvas exists; it goes before the contexts it draws on.
    std::unique_ptr<VRSBitmapDC> colourDC;
    std::unique_ptr<VRSBitmapDC> maskDC;
    std::unique_ptr<VRSDrawContext> canvas;
    // A pending lock of a screen-compatible surface.
    std::unique_ptr<VRSLockedDib> colourLock;
    std::unique_ptr<VRSLockedDib> maskLock;
};
