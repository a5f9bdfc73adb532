#pragma once
#include <cstdint>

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
    VRSLockedDib(const VRSLockedDib&) = delete;
    VRSLockedDib& operator=(const VRSLockedDib&) = delete;

    void* GetBits() const { return bits; }
    // The header, followed by the colour table.
    BITMAPINFOHEADER* GetHeader() { return &info.header; }
    // Copies the pixels back over the rect of the target they came from.
    void CopyBack(HDC target);

private:
    void CreateSection();
    void CopyIn(HDC source);

    VRSSectionHeader info{};
    VRSRect rect;
    VRSMemoryDC dc;
    VRSSelectedObject section;
    VRSSelectedObject selectedPalette;
    void* bits = nullptr;
};
