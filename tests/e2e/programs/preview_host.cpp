// preview_host SAVER: a top-level window titled "Preview host" whose client
// area is 320 x 240 pixels of green, and the screen saver SAVER run as
// "SAVER /p <the window's handle>", which previews itself in it. Closing the
// window ends the saver with it; the program then ends with the saver's exit
// status. 2 on a wrong call, 3 when the saver cannot be started or does not
// end.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "tests/e2e/programs/ClientWindow.h"

namespace {

constexpr DWORD SaverEndLimit = 10000;
constexpr UINT RepaintPeriod = 250;

// Wine draws a child window of another process straight onto the host's X
// window, where the host's own drawing may cover it: the host asks its
// preview to repaint from time to time, as a settings page that is shown anew would.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        if (HWND preview = GetWindow(window, GW_CHILD))
            RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool StartPreview(const char* saver, HWND host, PROCESS_INFORMATION& process) {
    char commandLine[MAX_PATH + 64];
    std::snprintf(commandLine, sizeof commandLine, "\"%s\" /p %lu", saver,
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(host)));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    return CreateProcessA(saver, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (__argc != 2)
        return 2;
    HWND host = ShowClientWindow(instance, WindowProc, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)), "Preview host", 320, 240,
                                 WS_CLIPCHILDREN);
    PROCESS_INFORMATION process = {};
    if (!host || !StartPreview(__argv[1], host, process))
        return 3;
    SetTimer(host, 1, RepaintPeriod, nullptr);
    RunMessageLoop();
    DWORD status = 3;
    if (WaitForSingleObject(process.hProcess, SaverEndLimit) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process.hProcess, &status))
        status = 3;
    return static_cast<int>(status);
}
