// test_window WIDTH HEIGHT RRGGBB: a top-level window titled "Test window"
// whose client area is WIDTH x HEIGHT pixels of the one colour RRGGBB (hex).
// Closing it ends the program with status 0; a wrong call ends it with 2.
#include <windows.h>

#include <cstdlib>

#include "tests/e2e/programs/ClientWindow.h"

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (__argc != 4)
        return 2;
    const int width = std::atoi(__argv[1]);
    const int height = std::atoi(__argv[2]);
    const unsigned long colour = std::strtoul(__argv[3], nullptr, 16);
    HBRUSH background = CreateSolidBrush(RGB(colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF));
    if (!ShowClientWindow(instance, WindowProc, background, "Test window", width, height))
        return 1;
    return RunMessageLoop();
}
