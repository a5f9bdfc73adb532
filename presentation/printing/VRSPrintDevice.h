#pragma once
#include <windows.h>

#include <commdlg.h>

class VRSDib;
struct VRSRect;

// The print dialog and the printer device, as the printer uses them: the
// platform's by default, a recording double in tests, which have no printer.
class VRSPrintDevice {
public:
    virtual ~VRSPrintDevice() = default;

    // The print dialog (or the default printer, as the dialog's flags ask):
    // true with the printer's device context in dialog.hDC, and, where the
    // dialog made them, its device-mode and device-names blocks.
    virtual bool ChoosePrinter(PRINTDLGA& dialog) = 0;
    // GetDeviceCaps of the printer's context.
    virtual int GetCaps(HDC printer, int index) = 0;
    // The document and page calls; each answers as its platform call does
    // (above 0 when it worked).
    virtual int StartDocument(HDC printer, const char* name) = 0;
    virtual int StartPage(HDC printer) = 0;
    virtual int EndPage(HDC printer) = 0;
    virtual int EndDocument(HDC printer) = 0;
    virtual int AbortDocument(HDC printer) = 0;
    // The whole image stretched to the destination rect of the printer's
    // page; the lines copied (0 on failure).
    virtual int StretchImage(HDC printer, const VRSRect& destination, const VRSDib& image) = 0;
    virtual void DeleteContext(HDC printer) = 0;

    // The platform's print dialog and printer.
    static VRSPrintDevice& Platform();
};
