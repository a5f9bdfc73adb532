#pragma once
#include "foundation/KTDialog.h"

// The notice shown without blocking while pages print; its Annulla stops
// the printing.
class VRSPrinterDlg : public KTDialog {
public:
    VRSPrinterDlg(HINSTANCE__* instance, HWND__* parent);

    // Clears the running application's printing flag; the dialog ends.
    bool OnCancel() override;
};
