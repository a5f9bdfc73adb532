#include "screensaver/VRSScreenSaverFramework.h"

#include "foundation/VRSCallbackGuard.h"
#include "resources/resource.h"
#include "screensaver/VRSSaverCommandLine.h"

void VRSScreenSaverFramework::SetMode(HINSTANCE module, char letter) {
    instance = module;
    mode = letter;
}

int VRSScreenSaverFramework::Run(HINSTANCE module, const char* commandLine) {
    const VRSSaverCommandLine parsed = VRSSaverCommandLine::Parse(commandLine);
    // Started without a mode, as from a file manager's "configure", the
    // saver shows its settings.
    SetMode(module, parsed.mode ? parsed.mode : VRSSaverCommandLine::Settings);
    HWND given = reinterpret_cast<HWND>(parsed.window);
    switch (mode) {
    case VRSSaverCommandLine::FullScreen:
        return CreateFullScreenWindow() ? RunMessageLoop() : 1;
    case VRSSaverCommandLine::Preview:
        return IsWindow(given) && CreatePreviewWindow(given) ? RunMessageLoop() : 1;
    case VRSSaverCommandLine::Settings:
        return ShowSettings(IsWindow(given) ? given : GetForegroundWindow());
    default:
        // The password change among them: a saver on this system has no
        // password of its own (the user's logon guards it).
        return 0;
    }
}

bool VRSScreenSaverFramework::RegisterWindowClass() {
    WNDCLASSA known;
    if (GetClassInfoA(instance, ClassName, &known))
        return true;
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS | CS_PARENTDC;
    windowClass.lpfnWndProc = ScreenSaverProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_PLAYER));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = ClassName;
    return RegisterClassA(&windowClass) != 0;
}

HWND VRSScreenSaverFramework::CreateFullScreenWindow() {
    if (!RegisterWindowClass())
        return nullptr;
    HWND window = CreateWindowExA(WS_EX_TOPMOST, ClassName, FullScreenTitle, WS_POPUP | WS_VISIBLE, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                  instance, nullptr);
    if (window)
        SetForegroundWindow(window);
    return window;
}

// The preview fills the parent's client area.
HWND VRSScreenSaverFramework::CreatePreviewWindow(HWND parent) {
    if (!RegisterWindowClass())
        return nullptr;
    RECT area;
    GetClientRect(parent, &area);
    return CreateWindowExA(0, ClassName, PreviewTitle, WS_CHILD | WS_VISIBLE, 0, 0, area.right, area.bottom, parent,
                           nullptr, instance, nullptr);
}

int VRSScreenSaverFramework::ShowSettings(HWND owner) {
    if (!RegisterDialogClasses(instance))
        return 1;
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_SAVER_SETTINGS), owner, ScreenSaverConfigureDialog, 0) < 0;
}

// Runs until the saver window is destroyed; a failure kept by a window
// procedure ends the saver.
int VRSScreenSaverFramework::RunMessageLoop() {
    try {
        MSG message;
        while (VRSCallbackGuard::NextMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
            VRSCallbackGuard::RethrowPending();
        }
        return static_cast<int>(message.wParam);
    } catch (...) {
        return 1;
    }
}

bool VRSScreenSaverFramework::EndsTheSaver(UINT message, WPARAM wParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE:
        return true;
    case WM_ACTIVATE:
        return LOWORD(wParam) == WA_INACTIVE;
    case WM_ACTIVATEAPP:
        return !wParam;
    default:
        return false;
    }
}

// A full-screen saver closes only once the password lets it.
LRESULT VRSScreenSaverFramework::OnClose(HWND window) {
    if (mode == VRSSaverCommandLine::FullScreen && !SendMessageA(window, VerifyPasswordMessage, 0, 0))
        return 0;
    DestroyWindow(window);
    return 0;
}

LRESULT WINAPI DefScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    using Framework = VRSScreenSaverFramework;
    const bool fullScreen = Framework::mode == VRSSaverCommandLine::FullScreen;
    switch (message) {
    case WM_CLOSE:
        return Framework::OnClose(window);
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case Framework::VerifyPasswordMessage:
        return !Framework::passwordCheck || Framework::passwordCheck(window);
    case WM_SETCURSOR:
        if (!fullScreen)
            break;
        SetCursor(nullptr);
        return TRUE;
    case WM_SYSCOMMAND:
        // No other saver starts over this one.
        if (fullScreen && (wParam & 0xFFF0) == SC_SCREENSAVE)
            return 0;
        break;
    default:
        if (fullScreen && Framework::EndsTheSaver(message, wParam))
            PostMessageA(window, WM_CLOSE, 0, 0);
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
