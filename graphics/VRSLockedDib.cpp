#include "graphics/VRSLockedDib.h"

#include <algorithm>
#include <cstring>

#include "graphics/VRSGraphicsHost.h"
#include "graphics/VRSPalette.h"

VRSLockedDib::VRSLockedDib(HDC source, const VRSRect& deviceRect, int depth, VRSPalette* palette)
    : rect(deviceRect), dc(source) {
    FillHeader(depth, palette);
    if (depth == 8 && palette)
        selectedPalette.Select(dc.Get(), palette->GetHPalette(), false);
    CreateSection();
    if (bits)
        CopyIn(source);
}

void VRSLockedDib::FillHeader(int depth, VRSPalette* colours) {
    BITMAPINFOHEADER& header = info.header;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = rect.GetWidth();
    header.biHeight = -rect.GetHeight();
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(depth);
    header.biCompression = BI_RGB;
    if (depth == 1) {
        info.colours[1] = {255, 255, 255, 0};
        header.biClrUsed = 2;
    } else if (depth == 8 && colours && colours->GetColourTable()) {
        // A palette smaller than the table leaves the rest of it black.
        const int32_t count = std::min(colours->GetCount(), 256);
        std::memcpy(info.colours, colours->GetColourTable(), count * sizeof(RGBQUAD));
    }
}

void VRSLockedDib::CreateSection() {
    HBITMAP created = dc.Get() ? CreateDIBSection(dc.Get(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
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
