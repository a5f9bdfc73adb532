#include "foundation/KTDialog.h"

#include <windows.h>

#include "foundation/VRSException.h"

KTDialog::KTDialog(HINSTANCE__* instance, int32_t templateId, HWND__* parent)
    : instance(instance), templateId(templateId), parent(parent) {}

KTDialog::~KTDialog() {
    if (window)
        DestroyWindow(window);
}

// The window is gone once the run ends: a handle kept after it could name
// another window by the time the destructor destroys what it holds.
intptr_t KTDialog::DoModal() {
    const intptr_t ended = DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), parent,
                                           reinterpret_cast<DLGPROC>(&KTDialog::Procedure),
                                           reinterpret_cast<LPARAM>(this));
    window = nullptr;
    return ended;
}

HWND__* KTDialog::Create() {
    window = CreateDialogParamA(instance, MAKEINTRESOURCEA(templateId), parent,
                                reinterpret_cast<DLGPROC>(&KTDialog::Procedure), reinterpret_cast<LPARAM>(this));
    return window;
}

KTDialog::Origin KTDialog::CentredOrigin(int32_t screenWidth, int32_t screenHeight, int32_t width, int32_t height) {
    return {screenWidth / 2 - width / 2, screenHeight / 2 - height / 2};
}

// Only the initialisation and commands reach the object; every other message
// gets the platform's default handling. A handler that throws answers false
// and leaves the dialog open: no exception may cross the platform's frames.
intptr_t __stdcall KTDialog::Procedure(HWND__* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_INITDIALOG)
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
    auto* object = reinterpret_cast<KTDialog*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    if (!object)
        return FALSE;
    // A modeless dialog may be destroyed by others (with its owner): the
    // object forgets the window, which the destructor would destroy.
    if (message == WM_NCDESTROY) {
        object->window = nullptr;
        SetWindowLongPtrA(dialog, GWLP_USERDATA, 0);
        return FALSE;
    }
    if (message != WM_INITDIALOG && message != WM_COMMAND)
        return FALSE;
    bool handled = false;
    VRSRunSwallowing([&] {
        object->window = dialog;
        handled = object->Route(message, wParam, lParam);
    });
    return handled;
}

bool KTDialog::Route(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_COMMAND)
        return RouteCommand(wParam, lParam);
    PlaceCentredOnTop();
    return OnInitDialog();
}

bool KTDialog::RouteCommand(uintptr_t wParam, intptr_t lParam) {
    switch (LOWORD(wParam)) {
    case IDOK:
        if (!OnOK())
            return false;
        EndDialog(window, EndedWithOK);
        return true;
    case IDCANCEL:
        if (!OnCancel())
            return false;
        EndDialog(window, EndedWithCancel);
        return true;
    default:
        return OnCommand(wParam, lParam);
    }
}

void KTDialog::PlaceCentredOnTop() {
    RECT bounds;
    GetWindowRect(window, &bounds);
    const Origin origin = CentredOrigin(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                        bounds.right - bounds.left, bounds.bottom - bounds.top);
    SetWindowPos(window, HWND_TOPMOST, origin.x, origin.y, 0, 0, SWP_NOSIZE);
}
