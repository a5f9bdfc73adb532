#include "graphics/VRSMemoryCanvas.h"

#include "graphics/VRSGraphicsHost.h"
#include "graphics/VRSPalette.h"
#include "graphics/VRSScreenDC.h"

VRSMemoryCanvas::VRSMemoryCanvas(HDC reference, int32_t width, int32_t height) : dc(reference), canvas(dc.Get()) {
    HBITMAP created = CreateCompatible(reference, width, height);
    if (!created)
        VRSReportGraphicsError(VRSErrorCreateBitmap);
    else if (!bitmap.Select(dc.Get(), created, true) && dc.Get())
        VRSReportGraphicsError(VRSErrorSelectObject);
    if (VRSPalette* palette = VRSGetHostPalette())
        canvas.SelectPalette(palette->GetHPalette());
}

HBITMAP VRSMemoryCanvas::CreateCompatible(HDC reference, int32_t width, int32_t height) {
    if (reference)
        return CreateCompatibleBitmap(reference, width, height);
    VRSScreenDC screen;
    return CreateCompatibleBitmap(screen.Get(), width, height);
}
