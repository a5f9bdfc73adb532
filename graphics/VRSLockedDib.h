#pragma once
#include <cstdint>
#include <optional>

#include <windows.h>

#include "foundation/VRSRect.h"
#include "graphics/VRSMemoryDC.h"
#include "graphics/VRSSectionHeader.h"
#include "graphics/VRSSelectedObject.h"

class VRSPalette;

// A rectangle of a device context's pixels copied into a top-down DIB
// section, so that they can be read and written directly, and copied back
// over the rectangle on request. Rows are padded to 4 bytes and the first
// row is the top one.
class VRSLockedDib {
public:
    // Copies the device rect (which must have a width and a height) out of
    // the source at the given depth: 24, or 1, 4 or 8 with a colour table.
    // At 8 bits the table holds the palette's colours, and the palette is
    // selected into the memory context so that the copy maps to them. At 1
    // bit the table is black, white. Failures are reported, and leave the
    // bits null.
    VRSLockedDib(HDC source, const VRSRect& deviceRect, int depth, VRSPalette* palette);
    // Pixels that a drawing surface locked and holds itself: only the device
    // rect they cover is known here, and there are no bits to copy back.
    explicit VRSLockedDib(const VRSRect& deviceRect);
    VRSLockedDib(const VRSLockedDib&) = delete;
    VRSLockedDib& operator=(const VRSLockedDib&) = delete;

    void* GetBits() const { return bits; }
    // The header, followed by the colour table.
    BITMAPINFOHEADER* GetHeader() { return &info.header; }
    // The device rect the pixels came from.
    const VRSRect& GetRect() const { return rect; }

    // Copies the pixels back over the rect of the target they came from.
    void CopyBack(HDC target);

private:
    void CreateSection();
    void CopyIn(HDC source);

    VRSSectionHeader info{};
    VRSRect rect;
    // None for pixels a surface holds.
    std::optional<VRSMemoryDC> dc;
    VRSSelectedObject section;
    VRSSelectedObject selectedPalette;
    void* bits = nullptr;
};
