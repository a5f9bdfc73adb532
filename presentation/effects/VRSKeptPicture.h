#pragma once
#include <cstdint>
#include <memory>

#include <windows.h>

#include "foundation/VRSRect.h"
#include "graphics/VRSPixelKernels.h"

class VRSDIBSectionCanvas;
class VRSDrawContext;

// An off-screen top-down DIB section that a transition mixes its steps in,
// kept from step to step while the rect keeps its size: a new bitmap a step
// would cost more than the mix. Its canvas draws in the rect's coordinates.
class VRSKeptPicture {
public:
    VRSKeptPicture();
    ~VRSKeptPicture();
    VRSKeptPicture(const VRSKeptPicture&) = delete;
    VRSKeptPicture& operator=(const VRSKeptPicture&) = delete;

    // Covers the rect, made anew when it has another size or depth; false
    // when the bitmap could not be made. True the first time it is made
    // at a size tells `made`.
    bool Fit(const VRSRect& rect, int bitsPerPixel, bool* made = nullptr);
    // Only after a successful Fit.
    VRSDrawContext& GetCanvas();
    HDC GetDC() const;
    uint8_t* Row(int32_t y) const;
    // The pixels of a rect inside the one fitted, in its coordinates; only
    // after a successful Fit at 32 bits.
    VRSPixelBlock32 Block(const VRSRect& rect) const;

private:
    std::unique_ptr<VRSDIBSectionCanvas> picture;
};
