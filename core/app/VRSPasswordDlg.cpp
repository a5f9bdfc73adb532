/*
 * Reads the text box into the dialog's text on OK; the extra buffer byte is for the terminating
 * null.
 */
#include "core/app/VRSPasswordDlg.h"

#include <windows.h>

#include "resources/resource.h"

VRSPasswordDlg::VRSPasswordDlg(HINSTANCE__* instance, HWND__* parent) : KTDialog(instance, IDD_PASSWORD, parent) {}

bool VRSPasswordDlg::OnOK() {
    char typed[MaxLength + 1] = {};
    GetDlgItemTextA(GetWindow(), IDC_PASSWORD_TEXT, typed, sizeof typed);
    text = KTString(typed);
    return true;
}
