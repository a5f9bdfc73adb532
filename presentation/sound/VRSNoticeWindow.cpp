/*
 * Makes, destroys and empties the message queue of the hidden windows that carry device notices to
 * their owners. A failed step of Make is reported to the application, if there is one, and gives
 * null.
 */
#include "presentation/sound/VRSNoticeWindow.h"

#include "core/app/VRSApp.h"
#include "foundation/VRSCallbackGuard.h"

namespace {

void ReportError(int32_t code) {
    if (VRSApp* app = VRSGetApp())
        app->ReportError(code);
}

} // namespace

HWND VRSNoticeWindow::Make(const char* className, WNDPROC procedure, int extraBytes, void* owner) {
    HINSTANCE module = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    // A class already registered is used as it stands: the procedure and extraBytes of a later
    // call with that name have no effect.
    if (!GetClassInfoA(module, className, &windowClass)) {
        windowClass = {};
        windowClass.lpfnWndProc = procedure;
        windowClass.cbWndExtra = extraBytes;
        windowClass.hInstance = module;
        windowClass.lpszClassName = className;
        if (!RegisterClassA(&windowClass)) {
            ReportError(1);
            return nullptr;
        }
    }
    HWND window = CreateWindowA(className, "", 0, 0, 0, 0, 0, nullptr, nullptr, module, nullptr);
    if (!window) {
        ReportError(2);
        return nullptr;
    }
    SetWindowLongPtrA(window, GWLP_USERDATA, LONG_PTR(owner));
    return window;
}

void VRSNoticeWindow::Destroy(HWND window) {
    if (!window)
        return;
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

// What a dispatched procedure kept is rethrown here, as after any dispatch.
void VRSNoticeWindow::Dispatch(HWND window, UINT first, UINT last) {
    MSG message;
    // The null test matters: PeekMessageA with a null window would take messages of every window
    // of the thread. Notices posted by a handler meanwhile are dispatched too.
    while (window && PeekMessageA(&message, window, first, last, PM_REMOVE)) {
        DispatchMessageA(&message);
        VRSCallbackGuard::RethrowPending();
    }
}

void VRSNoticeWindow::Drop(HWND window, UINT first, UINT last) {
    MSG message;
    while (window && PeekMessageA(&message, window, first, last, PM_REMOVE)) {
    }
}
