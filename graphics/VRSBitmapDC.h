#pragma once
#include <windows.h>

#include "graphics/VRSMemoryDC.h"
#include "graphics/VRSSelectedObject.h"

// A bitmap selected into a memory context of its own, compatible with the
// screen, for as long as this lives. The bitmap stays the caller's and must
// outlive it.
class VRSBitmapDC {
public:
    // Reports VRSErrorCreateMemoryDC when there is no context; a null bitmap
    // leaves the context without one.
    explicit VRSBitmapDC(HBITMAP bitmap);

    HDC Get() const { return dc.Get(); }

private:
    VRSMemoryDC dc;
    VRSSelectedObject selection;
};
