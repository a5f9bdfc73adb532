#include "media/VRSDIBSectionCanvas.h"

#include "graphics/VRSDrawContext.h"
#include "graphics/VRSGraphicsHost.h"
#include "graphics/VRSPalette.h"
#include "graphics/VRSScreenDC.h"

VRSDIBSectionCanvas::VRSDIBSectionCanvas(int32_t width, int32_t height, int bitsPerPixel, bool topDown,
                                         VRSPalette* palette)
    : dc(nullptr) {
    info.Describe(width, height, bitsPerPixel, palette ? palette : VRSGetHostPalette());
    if (!topDown)
        info.header.biHeight = height;
    HBITMAP created = CreateSection(info, bits);
    if (!created)
        VRSReportGraphicsError(VRSErrorCreateBitmap);
    else if (!section.Select(dc.Get(), created, true) && dc.Get())
        VRSReportGraphicsError(VRSErrorSelectObject);
}

VRSDIBSectionCanvas::~VRSDIBSectionCanvas() = default;

HBITMAP VRSDIBSectionCanvas::CreateSection(VRSSectionHeader& info, void*& bits) {
    VRSScreenDC screen;
    bits = nullptr;
    HBITMAP created = CreateDIBSection(screen.Get(), info.AsBitmapInfo(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!created)
        bits = nullptr;
    return created;
}

VRSDrawContext& VRSDIBSectionCanvas::GetCanvas() {
    if (!canvas) {
        canvas = std::make_unique<VRSDrawContext>(dc.Get());
        if (VRSPalette* palette = VRSGetHostPalette())
            canvas->SelectPalette(palette->GetHPalette());
    }
    return *canvas;
}

int32_t VRSDIBSectionCanvas::GetStride() const {
    return (info.header.biWidth * info.header.biBitCount + 31) / 32 * 4;
}
