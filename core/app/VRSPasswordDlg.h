#pragma once
#include "foundation/KTDialog.h"
#include "foundation/KTString.h"

// The password dialog of the start, exit and chapter passwords: its text is
// what was typed when the dialog ended with OK.
class VRSPasswordDlg : public KTDialog {
public:
    // The longest text read from the text box.
    static constexpr int32_t MaxLength = 1023;

    VRSPasswordDlg(HINSTANCE__* instance, HWND__* parent);

    bool OnOK() override;
    const KTString& GetText() const { return text; }

private:
    KTString text;
};
