#include "presentation/views/VRSViewWindow.h"

#include "core/app/VRSApp.h"
#include "foundation/VRSRect.h"

void VRSViewWindow::ReportFailure(int32_t code) {
    if (VRSApp* app = VRSGetApp())
        app->ReportError(code);
}

void VRSViewWindow::RegisterOnce(const WNDCLASSA& windowClass) {
    WNDCLASSA known;
    if (GetClassInfoA(windowClass.hInstance, windowClass.lpszClassName, &known))
        return;
    if (!RegisterClassA(&windowClass))
        ReportFailure(1);
}

HWND VRSViewWindow::CreateOwned(const char* className, const char* title, uint32_t style, const VRSRect& place,
                                HWND parent, HINSTANCE module, void* owner) {
    HWND made = CreateWindowExA(0, className, title, style, place.left, place.top, place.GetWidth(),
                                place.GetHeight(), parent, nullptr, module, nullptr);
    if (!made) {
        ReportFailure(2);
        return nullptr;
    }
    SetWindowLongPtrA(made, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return made;
}

void VRSViewWindow::DestroyOwned(HWND window) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

HWND VRSViewWindow::CreateChild(HWND parent, const char* className, WNDPROC procedure, const VRSRect& rect,
                                void* callback) {
    auto module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    RegisterOnce(windowClass);
    return CreateOwned(className, nullptr, WS_CHILD, rect, parent, module, callback);
}
