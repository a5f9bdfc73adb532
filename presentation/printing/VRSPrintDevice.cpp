/*
 * Passes the printer calls on to the Windows print dialog and GDI, and hands out the one shared
 * device that does so. The answers keep the platform's meaning, except that ChoosePrinter's
 * becomes a bool and StretchImage's error value becomes 0.
 */
#include "presentation/printing/VRSPrintDevice.h"

#include "foundation/VRSRect.h"
#include "graphics/VRSDib.h"

namespace {

class PlatformPrintDevice : public VRSPrintDevice {
public:
    bool ChoosePrinter(PRINTDLGA& dialog) override { return PrintDlgA(&dialog) != 0; }
    int GetCaps(HDC printer, int index) override { return GetDeviceCaps(printer, index); }
    int StartDocument(HDC printer, const char* name) override {
        DOCINFOA document{};
        document.cbSize = sizeof document;
        document.lpszDocName = name;
        return StartDocA(printer, &document);
    }
    // Without the leading :: the member would call itself without end.
    int StartPage(HDC printer) override { return ::StartPage(printer); }
    int EndPage(HDC printer) override { return ::EndPage(printer); }
    int EndDocument(HDC printer) override { return EndDoc(printer); }
    int AbortDocument(HDC printer) override { return AbortDoc(printer); }
    int StretchImage(HDC printer, const VRSRect& destination, const VRSDib& image) override {
        const int copied = StretchDIBits(printer, destination.left, destination.top, destination.GetWidth(),
                                         destination.GetHeight(), 0, 0, image.GetWidth(), image.GetHeight(),
                                         image.GetBits(), reinterpret_cast<const BITMAPINFO*>(image.GetHeader()),
                                         DIB_RGB_COLORS, SRCCOPY);
        // GDI_ERROR is -1 as an int, which a caller testing for 0 would take for success.
        return copied == int(GDI_ERROR) ? 0 : copied;
    }
    void DeleteContext(HDC printer) override { DeleteDC(printer); }
};

} // namespace

VRSPrintDevice& VRSPrintDevice::Platform() {
    // Made at the first call and shared by later ones.
    static PlatformPrintDevice device;
    return device;
}
