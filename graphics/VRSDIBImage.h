#pragma once
#include <cstdint>

#include <windows.h>

#include "graphics/VRSDib.h"
#include "graphics/VRSGfxImage.h"

// The common base of the images whose picture is a DIB (a picture file's,
// or an image sequence's first frame), with an optional one-bit mask that
// marks the opaque pixels. It lays the source rect of the picture out in the
// destination rect (origin, stretch, tile or centre) and maps points back
// to picture pixels for hit tests. An empty source or destination rect
// draws nothing and is never hit. The first lock loads the picture and the
// last unlock releases it, each kind in its own way.
class VRSDIBImage : public VRSGfxImage {
public:
    using VRSGfxImage::VRSGfxImage;

    // A first lock whose load fails leaves the image unlocked.
    bool Lock() override;
    int32_t Unlock() override;
    // Answers true, drawn or not.
    bool Draw(VRSDrawContext& context, const VRSRect& destination, const VRSRect& clip) override;
    void GetSize(int32_t& width, int32_t& height, int32_t& bitsPerPixel) override;
    bool HitTest(int32_t x, int32_t y, const VRSRect& destination) override;
    // False only for an 8-bit picture whose colour table differs from the
    // player palette's in the entries both have.
    bool MatchesPalette() override;

    // The picture and its mask while locked; null when there is none.
    virtual const VRSDib* GetDib() = 0;
    virtual const VRSDib* GetMask() = 0;
    // The picture's header, followed by its colour table; null when unlocked.
    const BITMAPINFOHEADER* GetBitmapInfo();

    // Draws the source rect of the picture (rows counted from the top) into
    // the destination rect: through the mask for transparency 1 and 2.
    void DrawPart(VRSDrawContext& context, const VRSRect& source, const VRSRect& destination);
    // Whether the picture point (row counted from the top) is opaque: inside
    // the source rect and the picture, and set in the mask when there is one.
    bool IsOpaqueAt(int32_t x, int32_t y);

    // Transparency 1: the colour key; 2: the palette index with the
    // palette-index flag; otherwise -1.
    static int32_t KeyFor(const VRSImageParameters& parameters);

protected:
    // After a first lock: the source rect ends at the picture's right and
    // bottom, and starts inside the picture.
    void TakePictureSize(const VRSDib& picture);
    // Whether the parameters make a key's pixels transparent (transparency 1 or 2).
    static bool IsKeyed(const VRSImageParameters& parameters);

private:
    // Takes the picture at the first lock; false when there is none to take.
    virtual bool Load() = 0;
    // Drops the picture at the last unlock. The kinds' own destructors
    // unlock what is still locked: this base's would no longer reach them.
    virtual void Release() = 0;
    // The rect the source rect is stretched into by the stretch and centre layouts.
    VRSRect StretchTarget(const VRSRect& destination) const;
    void DrawTiles(VRSDrawContext& context, const VRSRect& destination);
    bool HitTile(int32_t x, int32_t y, const VRSRect& destination);
};
