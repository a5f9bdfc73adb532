#include "core/app/VRSPrinterDlg.h"

#include "core/app/VRSApp.h"
#include "core/app/VRSPrintJobHost.h"
#include "resources/resource.h"

VRSPrinterDlg::VRSPrinterDlg(HINSTANCE__* instance, HWND__* parent) : KTDialog(instance, IDD_PRINTING, parent) {}

bool VRSPrinterDlg::OnCancel() {
    if (auto* host = dynamic_cast<VRSPrintJobHost*>(VRSGetApp()))
        host->EndPrinting();
    return true;
}
