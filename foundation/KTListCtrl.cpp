/*
 * Turns calls into list-box messages sent synchronously to the window, and turns the list box's
 * notification codes back into calls of the overridable handlers.
 */
#include "foundation/KTListCtrl.h"

#include <windows.h>

intptr_t KTListCtrl::Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return SendMessageA(window, message, wParam, lParam);
}

bool KTListCtrl::AddString(const char* text) {
    return Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)) != LB_ERR;
}

bool KTListCtrl::DeleteString(int32_t index) { return Send(LB_DELETESTRING, index, 0) != LB_ERR; }

bool KTListCtrl::ResetContent() { return Send(LB_RESETCONTENT, 0, 0) != LB_ERR; }

int32_t KTListCtrl::GetCount() { return int32_t(Send(LB_GETCOUNT, 0, 0)); }

int32_t KTListCtrl::GetFirstSelected() {
    // A failed count is LB_ERR, -1, so the loop never runs and the answer is -1 too.
    const int32_t count = GetCount();
    for (int32_t index = 0; index < count; ++index) {
        const intptr_t selected = Send(LB_GETSEL, index, 0);
        if (selected == LB_ERR)
            return -1;
        if (selected > 0)
            return index;
    }
    return -1;
}

bool KTListCtrl::HandleNotification(uintptr_t wParam, intptr_t lParam) {
    // With wParam 0x00010065 the high word is 1, LBN_SELCHANGE; the low word, 0x65, is the control
    // id.
    switch (HIWORD(wParam)) {
    case LBN_SELCHANGE:
        return OnSelChange();
    case LBN_DBLCLK:
        return OnDblClk();
    case LBN_SELCANCEL:
        return OnSelCancel();
    case LBN_SETFOCUS:
        return OnSetFocus();
    case LBN_KILLFOCUS:
        return OnKillFocus();
    default:
        return false;
    }
}
