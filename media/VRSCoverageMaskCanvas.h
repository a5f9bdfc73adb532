#pragma once
#include <cstdint>
#include <memory>

#include <windows.h>

#include "foundation/VRSRect.h"
#include "graphics/VRSClipScope.h"

class VRSDIBSectionCanvas;
class VRSDrawContext;
class VRSMemoryCanvas;

// Smoothed text drawn straight onto a one-bit mask leaves out the pixels
// that the smoothing only partly covers, so that they never show. While one
// of these exists, what is drawn through its context lands on the target's
// colour side as usual, and on its mask side onto an off-screen canvas at
// colour depth over the area, which starts as the target's mask there;
// CopyBack makes the canvas the target's mask over the area again. Over a
// surface of DIB sections the canvas is a DIB section of the surface's
// depth, copied back as it is (each pixel goes to the nearer of black and
// white); otherwise it is a bitmap compatible with the target, and every
// pixel of it that is not black becomes opaque.
class VRSCoverageMaskCanvas {
public:
    // The area is logical in the target, which has a mask context; the
    // depth is the DIB section's.
    VRSCoverageMaskCanvas(VRSDrawContext& target, const VRSRect& area, bool dibSection, int32_t depth);
    VRSCoverageMaskCanvas(const VRSCoverageMaskCanvas&) = delete;
    VRSCoverageMaskCanvas& operator=(const VRSCoverageMaskCanvas&) = delete;
    ~VRSCoverageMaskCanvas();

    // False when the canvas could not be made (reported to the graphics
    // host); the caller then draws on the target itself.
    bool IsReady() const { return context != nullptr; }
    // The target's colour context and origin, the canvas as its mask.
    VRSDrawContext& GetContext() { return *context; }
    // Once, after the drawing; the context is gone afterwards.
    void CopyBack();

private:
    VRSDrawContext& target;
    // The context shares the target's colour context and selects its own
    // clip there: the target's comes back when this goes.
    VRSClipScope targetClip;
    // The area in the target's device coordinates.
    VRSRect device;
    std::unique_ptr<VRSDIBSectionCanvas> section;
    std::unique_ptr<VRSMemoryCanvas> memory;
    HDC canvasDC = nullptr;
    std::unique_ptr<VRSDrawContext> context; // goes before the canvas it draws on
};
