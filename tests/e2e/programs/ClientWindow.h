#pragma once
// What the test-side window programs share: a shown top-level window whose
// client area is exactly width x height, painted with one brush, and the
// message loop that runs until WM_QUIT.
#include <windows.h>

// Null when the class or the window cannot be made. `extraStyle` adds to an
// overlapped window's style.
inline HWND ShowClientWindow(HINSTANCE instance, WNDPROC procedure, HBRUSH background, const char* title, int width,
                             int height, DWORD extraStyle = 0) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = "TestClientWindow";
    if (!RegisterClassA(&windowClass))
        return nullptr;
    const DWORD style = WS_OVERLAPPEDWINDOW | extraStyle;
    RECT frame = {0, 0, width, height};
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowA("TestClientWindow", title, style, 100, 100, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (window)
        ShowWindow(window, SW_SHOW);
    return window;
}

// The exit code that WM_QUIT carries.
inline int RunMessageLoop() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
