#include "media/VRSCoverageMaskCanvas.h"

#include "graphics/VRSBlit.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSMemoryCanvas.h"
#include "media/VRSDIBSectionCanvas.h"

VRSCoverageMaskCanvas::VRSCoverageMaskCanvas(VRSDrawContext& target, const VRSRect& area, bool dibSection,
                                             int32_t depth)
    : target(target), targetClip(target), device(area) {
    device.SubtractPoint(target.GetOrigin().x, target.GetOrigin().y);
    const int32_t width = device.GetWidth();
    const int32_t height = device.GetHeight();
    if (dibSection) {
        section = std::make_unique<VRSDIBSectionCanvas>(width, height, depth, true, nullptr);
        if (section->GetBits())
            canvasDC = section->GetDC();
    } else {
        memory = std::make_unique<VRSMemoryCanvas>(target.GetColourDC(), width, height);
        if (memory->HasBitmap())
            canvasDC = memory->GetDC();
    }
    if (!canvasDC)
        return;
    // The mask's set pixels come out white, its clear ones black.
    VRSBlit(canvasDC, VRSRect(0, 0, width, height), target.GetMaskDC(), device, SRCCOPY);
    context = std::make_unique<VRSDrawContext>(target.GetColourDC());
    context->SetOrigin(target.GetOrigin().x, target.GetOrigin().y);
    context->SetMaskDC(canvasDC, POINT{device.left, device.top});
    context->SetClipRect(area);
}

VRSCoverageMaskCanvas::~VRSCoverageMaskCanvas() = default;

void VRSCoverageMaskCanvas::CopyBack() {
    if (!context)
        return;
    // Gone first: it moved the canvas's viewport.
    context.reset();
    const VRSRect whole(0, 0, device.GetWidth(), device.GetHeight());
    if (section) {
        VRSBlit(target.GetMaskDC(), device, canvasDC, whole, SRCCOPY);
        return;
    }
    // Into a one-bit bitmap, the pixels of the background colour become 1
    // and all others 0: inverted, every pixel that is not black is opaque.
    const COLORREF background = SetBkColor(canvasDC, RGB(0, 0, 0));
    VRSBlit(target.GetMaskDC(), device, canvasDC, whole, NOTSRCCOPY);
    SetBkColor(canvasDC, background);
}
