#pragma once
#include <cstdint>
#include <memory>

#include <windows.h>

#include "graphics/VRSMemoryDC.h"
#include "graphics/VRSSectionHeader.h"
#include "graphics/VRSSelectedObject.h"

class VRSDrawContext;
class VRSPalette;

// An off-screen surface whose pixels the caller reads and writes directly: a
// DIB section of the given size and depth, selected into a memory context
// compatible with the screen, with the drawing context that draws on it.
class VRSDIBSectionCanvas {
public:
    // At 8 bits the colour table holds the palette's colours (the
    // application's when none is given); at 1 bit it is black, white.
    // Failures are reported to the graphics host; the bits are then null.
    VRSDIBSectionCanvas(int32_t width, int32_t height, int bitsPerPixel, bool topDown, VRSPalette* palette);
    VRSDIBSectionCanvas(const VRSDIBSectionCanvas&) = delete;
    VRSDIBSectionCanvas& operator=(const VRSDIBSectionCanvas&) = delete;
    ~VRSDIBSectionCanvas();

    // Made on first use, with the application palette selected.
    VRSDrawContext& GetCanvas();
    HDC GetDC() const { return dc.Get(); }
    void* GetBits() const { return bits; }
    const BITMAPINFOHEADER& GetHeader() const { return info.header; }
    // Bytes of one row, padded to 4.
    int32_t GetStride() const;

private:
    static HBITMAP CreateSection(VRSSectionHeader& info, void*& bits);

    // Gone in reverse order: the drawing context puts back its selections,
    // the section is selected out and deleted, then the memory context goes.
    VRSSectionHeader info;
    void* bits = nullptr;
    VRSMemoryDC dc;
    VRSSelectedObject section;
    std::unique_ptr<VRSDrawContext> canvas;
};
