#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <windows.h>

#include "foundation/VRSRect.h"
#include "graphics/VRSGdiObject.h"
#include "graphics/VRSGraphicsHost.h"
#include "graphics/VRSLockedDib.h"
#include "graphics/VRSSelectedObject.h"

// Every picture the player draws goes through a drawing context. It wraps a
// colour device context and, optionally, a one-bit mask of the same surface
// that every primitive is drawn on as well: white (1) wherever something was
// drawn, which makes it opaque, black (0) where the surface is transparent.
//
// Coordinates given to the context are logical: the origin is subtracted from
// each to give the device coordinate. Rectangles exclude their right and
// bottom edges. The context keeps one clip rectangle, which only narrows
// until it is removed; it owns the pens, brushes and font it creates, and
// when it goes it puts back everything it selected. It never owns its device
// contexts. The pixels of a rect can be locked for direct access.
//
// No drawing call throws: a failing one is reported to the graphics host and
// drawing goes on.
class VRSDrawingSurface;

class VRSDrawContext {
public:
    // The colour context may be null for drawing on the mask alone. A
    // context that draws on a surface asks it for its depth and its pixels;
    // the surface must outlive the context.
    explicit VRSDrawContext(HDC colourDC, VRSDrawingSurface* surface = nullptr);
    VRSDrawContext(const VRSDrawContext&) = delete;
    VRSDrawContext& operator=(const VRSDrawContext&) = delete;
    ~VRSDrawContext();

    // The mask context may hold only a part of the surface: its pixel (0, 0)
    // then lies at the mask origin, a device point of the colour context,
    // until the drawing context goes. Set once, before any drawing.
    void SetMaskDC(HDC mask, POINT maskOrigin = {0, 0});
    HDC GetColourDC() const { return colourDC; }
    HDC GetMaskDC() const { return maskDC; }

    void SetOrigin(int32_t x, int32_t y);
    POINT GetOrigin() const { return origin; }

    // The capability of the colour context; the bits per pixel are the
    // surface's when there is one, as memory contexts report the screen's.
    int GetDeviceCaps(int index) const;
    // The colour the colour context shows for the colour: itself where the
    // device has it, else what it dithers or maps it to.
    COLORREF GetNearestColour(COLORREF colour) const;

    // Pens and brushes. A new one takes the place of the context's own one of
    // its kind, which is deselected and deleted; what comes back at the end
    // is always the object the context found selected. Primitives draw on the
    // mask with a white pen and brush of the same shape.
    void SetPen(COLORREF colour);
    void SetPenRGB(uint8_t red, uint8_t green, uint8_t blue);
    void SetStyledPen(int width, COLORREF colour, int style);
    void SetBrush(COLORREF colour);
    void SetBrushRGB(uint8_t red, uint8_t green, uint8_t blue);
    void SetNullBrush();
    // Pen and brush of the mask alone, white (opaque) or black (transparent):
    // they let a caller cut transparent shapes into the mask.
    void SetMaskPen(bool white, int width, int style);
    void SetMaskBrush(bool white);

    // Text is drawn white on the mask.
    void SetTextColour(COLORREF colour);
    void SetBkMode(int mode);
    // Creates the font (the context owns it) and selects it into both
    // contexts.
    void SetFont(const LOGFONTA& font);
    // Releases an owned font, then selects a font that the caller keeps;
    // null selects nothing.
    void SelectFont(HFONT font);
    // Selects back the font the contexts had and deletes an owned font.
    void ReleaseFont();
    // Each character advances by its width given, or by the font's own when
    // none are given.
    void TextOut(int32_t x, int32_t y, const char* text, int32_t length, const int* advances = nullptr);
    // Measured on the colour context.
    bool GetTextMetrics(TEXTMETRICA& metrics) const;
    bool GetTextExtent(const char* text, int32_t length, SIZE& size) const;
    bool GetTextExtentEx(const char* text, int32_t length, int32_t maximumWidth, int* fitCount, int* widths,
                         SIZE& size) const;
    void SetTextJustification(int32_t extra, int32_t count);

    // Primitives, drawn on both contexts with their own pens and brushes.
    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Rectangle(const VRSRect& rect);
    void RoundRect(const VRSRect& rect, int32_t ellipseWidth, int32_t ellipseHeight);
    void Ellipse(const VRSRect& rect);
    void Polyline(const POINT* points, int32_t count);
    void PolyBezier(const POINT* points, int32_t count);
    void Polygon(const POINT* points, int32_t count);
    // Fills the area around (x, y) up to the boundary colour. On the mask the
    // boundary is white: what the boundary was drawn with is opaque there,
    // whichever its colour.
    void FloodFill(int32_t x, int32_t y, COLORREF boundary);

    // Mask operations; they do nothing without a mask context. Clearing
    // makes transparent (black), filling opaque (white).
    void ClearMask(const VRSRect& rect);
    void FillMask(const VRSRect& rect);
    void SetMaskPixel(int32_t x, int32_t y);
    void ClearMaskPixel(int32_t x, int32_t y);
    // Copies a rect of this mask into a rect of the target's mask with the
    // raster operation, stretched when the sizes differ; nothing unless both
    // contexts have masks.
    void CopyMaskTo(VRSDrawContext& target, const VRSRect& source, const VRSRect& destination, DWORD rasterOp);

    // The clip in logical coordinates; (0, 0, -1, -1) when unclipped.
    VRSRect GetClipRect() const;
    // Narrows the clip to the rect: intersected with the clip in force, and
    // empty when they do not overlap, so that nothing is drawn. An inverted
    // rect with right -1, which is what GetClipRect answers when unclipped,
    // removes the clip instead.
    void SetClipRect(const VRSRect& rect);
    void RemoveClip();

    // Selects the palette into the colour context as its foreground palette;
    // the context never deletes it. A null palette is reported.
    void SelectPalette(HPALETTE palette);
    void RestorePalette();
    void RealizePalette();

    // Direct access to the pixels of a logical rect, copied into top-down
    // DIBs: the colour pixels at 24 bits (at the device's own depth on
    // devices of 8 bits or fewer, with the host palette's colours at 8) and
    // the mask at 1 bit, white = 1. Rows are padded to 4 bytes; the header
    // describes the colour pixels. Bits are null for an empty rect, for a
    // context that has no such device context and when Windows cannot make
    // the copy. A lock not yet unlocked is dropped first. On a surface the
    // surface locks instead, and may lock more than the rect: the locked
    // rect tells what the pixels cover.
    void LockBits(void*& colourBits, void*& maskBits, BITMAPINFOHEADER*& header, const VRSRect& rect);
    void LockMaskBits(void*& maskBits, BITMAPINFOHEADER*& maskHeader, const VRSRect& rect);
    // Ends the lock, first copying the pixels back when asked to.
    void UnlockBits(bool writeBack);

    // Block operations: this context is the source, the first argument the
    // target. An extra mask is a context with only a mask context, read over
    // the source rect, that further restricts which source pixels are taken
    // (bit 1 takes them). Rects are logical in their own context. A weight is
    // the share out of 256 of the source or the colour; above 256 it counts
    // as 256. Pixel work happens at 8 and 24 bits; other depths are left
    // alone. Failures are reported to the graphics host.

    // Copies the source rect into the destination rect, stretched when the
    // sizes differ. 24-bit pixels going to an 8-bit target are dithered to
    // the host palette; with masks (the source's or the extra one) only the
    // pixels they hold are copied; otherwise the target's mask becomes
    // opaque over the destination.
    void CopyTo(VRSDrawContext& target, VRSDrawContext* extraMask, const VRSRect& source,
                const VRSRect& destination);
    // Copies only where the source mask and the extra mask are both set
    // (either may be missing), through exclusive-or blits on a temporary
    // canvas, and makes the target's mask opaque wherever either mask is.
    void CopyMaskedTo(VRSDrawContext& target, VRSDrawContext* extraMask, const VRSRect& source,
                      const VRSRect& destination);
    // Mixes the source pixels held by the masks into the target, nearest
    // source pixel when stretching; the target's mask becomes opaque over the
    // whole destination rect. A weight of 0 or less changes no colour. The
    // player's MMX setting chooses the formula: the MMX one rounds once, the
    // plain one can come out one lower.
    void BlendMasked(VRSDrawContext& target, VRSDrawContext* extraMask, const VRSRect& source,
                     const VRSRect& destination, int32_t weight);
    // Tints the rect toward the colour, leaving the mask alone. At 24 bits
    // even weight 0 lowers every non-zero channel by one; at 8 bits a weight
    // of 0 or less, at 24 bits one below 0, changes nothing.
    void Tint(const VRSRect& rect, COLORREF colour, int16_t weight);
    // Paints a drop shadow: the source's mask (and the extra mask), moved by
    // the offset, painted in the colour onto the target within the clip rect
    // (target coordinates); weight 256 is solid, any other a tint. Without
    // any mask the moved source rect itself is the shadow. The target's mask
    // becomes opaque under the shadow, outside the clip rect too.
    void PaintThroughMask(VRSDrawContext& target, VRSDrawContext* extraMask, const VRSRect& clip,
                          const VRSRect& source, int32_t offsetX, int32_t offsetY, COLORREF colour, int16_t weight);
    // The shadow of an object drawn at another size than its own: none is drawn.
    void PaintThroughMaskScaled(VRSDrawContext& target, VRSDrawContext* extraMask, const VRSRect& clip,
                                const VRSRect& destination, const VRSRect& source, int32_t offsetX, int32_t offsetY,
                                COLORREF colour, int16_t weight);
    // The logical rect that the pending lock covers; empty without one.
    VRSRect GetLockedRect() const;

    // Metafile playback and DIB output. Each of these makes the mask opaque
    // exactly where it draws.
    void PatBlt(int32_t x, int32_t y, int32_t width, int32_t height, DWORD rasterOp);
    // The source rect of the DIB (sourceY counted in the DIB's own row
    // order), stretched into the destination rect.
    void StretchDIBits(const VRSRect& destination, int32_t sourceX, int32_t sourceY, int32_t sourceRight,
                       int32_t sourceBottom, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rasterOp);
    // The same, drawn only where the one-bit mask DIB (colour table black,
    // white) is white; the mask has the image's width and height.
    void DrawTransparentDIB(const VRSRect& destination, int32_t sourceX, int32_t sourceY, int32_t sourceRight,
                            int32_t sourceBottom, const void* bits, const void* maskBits, const BITMAPINFO* info,
                            const BITMAPINFO* maskInfo);
    // From now on, metafiles played here draw nothing with pens and brushes
    // of exactly this colour, until it is cleared.
    void SetTransparentColour(COLORREF colour);
    // Metafiles played here draw every colour again.
    void ClearTransparentColour();
    // Plays the metafile into the rect; without a rect, unfiltered where it
    // was recorded. The mask becomes opaque where the metafile draws with
    // anything but the transparent colour.
    void PlayEnhMetaFile(HENHMETAFILE metafile, const VRSRect* rect);
    void PlayMetaFile(HMETAFILE metafile, const VRSRect* rect);

private:
    // The record callbacks of the playbacks; the data is the drawing context.
    static int CALLBACK EnhMetaRecordFilter(HDC dc, HANDLETABLE* handles, const ENHMETARECORD* record,
                                            int handleCount, LPARAM context);
    static int CALLBACK MetaRecordFilter(HDC dc, HANDLETABLE* handles, METARECORD* record, int handleCount,
                                         LPARAM context);
    // Plays on the mask through the filter with the mask pass set.
    template <class Play>
    void PlayOnMask(Play play);

    VRSRect ToDevice(const VRSRect& rect) const;
    std::vector<POINT> ToDevice(const POINT* points, int32_t count) const;
    // Runs a drawing call on each context there is, colour first.
    template <class Draw>
    void OnBoth(Draw draw) {
        if (colourDC)
            draw(colourDC);
        if (maskDC)
            draw(maskDC);
    }
    void SelectCreated(VRSSelectedObject& tool, HDC dc, HGDIOBJ created, VRSGraphicsError createError);
    void SelectStock(VRSSelectedObject& tool, HDC dc, int stockObject);
    void SetBrushOrigin(HDC dc);
    void SelectFontIntoBoth(HFONT font);
    // Into the mask context moved by the mask origin; null removes the clip.
    void SelectClip(HRGN region);
    void DeletePens();
    void DeleteBrushes();
    bool BeginLock(const VRSRect& rect);
    void* LockMask(const VRSRect& deviceRect, BITMAPINFOHEADER*& maskHeader);
    void ReleaseLock();

    // Block operations.
    void DitherTo(VRSDrawContext& target, const VRSRect& source, const VRSRect& destination);
    void PaintSolidShadow(VRSDrawContext& target, const VRSRect& source, const VRSRect& shadow, COLORREF colour);
    void PaintShadowMask(VRSDrawContext& target, const VRSRect& source, const VRSRect& shadow);

    HDC colourDC;
    VRSDrawingSurface* surface;
    HDC maskDC = nullptr;
    POINT maskOrigin{0, 0};
    // The mask context's viewport origin before the mask origin moved it.
    POINT maskViewport{0, 0};
    VRSSelectedObject colourPen;
    VRSSelectedObject maskPen;
    VRSSelectedObject colourBrush;
    VRSSelectedObject maskBrush;
    VRSSelectedObject selectedPalette;
    // In device coordinates; null when unclipped.
    VRSGdiObject<HRGN> clipRegion;
    VRSGdiObject<HFONT> ownFont;
    VRSSelectedObject colourFont;
    VRSSelectedObject maskFont;
    POINT origin{0, 0};
    // Metafile playback drops the pens and brushes of the transparent colour,
    // and knows by the mask pass that it plays on the mask.
    bool transparentColourSet = false;
    COLORREF transparentColour = 0;
    bool maskPass = false;
    std::unique_ptr<VRSLockedDib> colourLock;
    std::unique_ptr<VRSLockedDib> maskLock;
    // The device rect of the pending lock, whether the context or its
    // surface holds the pixels.
    std::optional<VRSRect> lockedRect;
};
