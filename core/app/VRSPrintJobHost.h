#pragma once

struct HWND__;

// What the printer asks of the application around its print jobs: the
// printing dialog, shown while pages print, and the printing flag that the
// printer tests between pages and that the dialog's Annulla clears. The
// application that has them offers this beside VRSApp.
class VRSPrintJobHost {
public:
    virtual ~VRSPrintJobHost() = default;
    // Shows a new printing dialog in place of the one shown, if any; its
    // window, null when it could not be made.
    virtual HWND__* ShowPrinterDialog() = 0;
    virtual void ClosePrinterDialog() = 0;
    virtual bool IsPrinting() = 0;
    virtual void BeginPrinting() = 0;
    virtual void EndPrinting() = 0;
};
