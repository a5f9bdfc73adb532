#include "graphics/VRSLockedDib.h"

#include "graphics/VRSGraphicsHost.h"
#include "graphics/VRSPalette.h"

VRSLockedDib::VRSLockedDib(HDC source, const VRSRect& deviceRect, int depth, VRSPalette* palette)
    : rect(deviceRect), dc(source) {
    info.Describe(rect.GetWidth(), rect.GetHeight(), depth, palette);
    if (depth == 8 && palette)
        selectedPalette.Select(dc.Get(), palette->GetHPalette(), false);
    CreateSection();
    if (bits)
        CopyIn(source);
}

void VRSLockedDib::CreateSection() {
    HBITMAP created = dc.Get() ? CreateDIBSection(dc.Get(), info.AsBitmapInfo(), DIB_RGB_COLORS,
                                                  &bits, nullptr, 0)
                               : nullptr;
    if (!created) {
        bits = nullptr;
        if (dc.Get())
            VRSReportGraphicsError(VRSErrorCreateBitmap);
        return;
    }
    if (!section.Select(dc.Get(), created, true)) {
        bits = nullptr;
        VRSReportGraphicsError(VRSErrorSelectObject);
    }
}

void VRSLockedDib::CopyIn(HDC source) {
    if (!BitBlt(dc.Get(), 0, 0, rect.GetWidth(), rect.GetHeight(), source, rect.left, rect.top, SRCCOPY))
        VRSReportGraphicsError(VRSErrorBitBlt);
    GdiFlush();
}

void VRSLockedDib::CopyBack(HDC target) {
    if (!bits)
        return;
    if (!BitBlt(target, rect.left, rect.top, rect.GetWidth(), rect.GetHeight(), dc.Get(), 0, 0, SRCCOPY))
        VRSReportGraphicsError(VRSErrorBitBlt);
}
