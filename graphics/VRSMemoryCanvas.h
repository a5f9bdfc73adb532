#pragma once
#include <cstdint>

#include <windows.h>

#include "graphics/VRSDrawContext.h"
#include "graphics/VRSMemoryDC.h"
#include "graphics/VRSSelectedObject.h"

// An off-screen picture: a bitmap compatible with a reference device context
// (the screen when there is none), selected into a memory context, and the
// drawing context that draws on it.
class VRSMemoryCanvas {
public:
    VRSMemoryCanvas(HDC reference, int32_t width, int32_t height);
    VRSMemoryCanvas(const VRSMemoryCanvas&) = delete;
    VRSMemoryCanvas& operator=(const VRSMemoryCanvas&) = delete;

    // Without a mask, with the host palette selected when there is one.
    VRSDrawContext& GetCanvas() { return canvas; }
    HDC GetDC() const { return dc.Get(); }
    // False when the bitmap could not be made (reported).
    bool HasBitmap() const { return bitmap.IsSelected(); }

private:
    static HBITMAP CreateCompatible(HDC reference, int32_t width, int32_t height);

    // Gone in reverse order: the drawing context puts back its selections,
    // the bitmap is selected out and deleted, then the memory context goes.
    VRSMemoryDC dc;
    VRSSelectedObject bitmap;
    VRSDrawContext canvas;
};
