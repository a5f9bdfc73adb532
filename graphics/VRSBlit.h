#pragma once
#include <windows.h>

#include "foundation/VRSRect.h"
#include "graphics/VRSGraphicsHost.h"

// Copies a rect of one device context into a rect of another with the raster
// operation, stretched when the sizes differ; a failure is reported to the
// graphics host (as stretchError when stretching) and gives false.
bool VRSBlit(HDC into, const VRSRect& intoRect, HDC from, const VRSRect& fromRect, DWORD rasterOp,
             VRSGraphicsError stretchError = VRSErrorStretchBlt);
