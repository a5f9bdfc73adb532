// preview_host SAVER: a top-level window titled "Preview host" whose client
// area is 320 x 240 pixels, and the screen saver SAVER run as
// "SAVER /p <the window's handle>", which previews itself in it. Once a child
// window appears, the title says its class and client size:
// "Preview host: CLASS WIDTHxHEIGHT" (Wine draws no child window of another
// process, so what the preview paints cannot be seen from outside). Closing
// the window ends the saver with it; the program then ends with the saver's
// exit status. 2 on a wrong call, 3 when the saver cannot be started or does
// not end.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "tests/e2e/programs/ClientWindow.h"

namespace {

constexpr DWORD SaverEndLimit = 10000;
constexpr UINT LookPeriod = 100;

void TellChild(HWND host, HWND child) {
    char name[64] = {};
    GetClassNameA(child, name, sizeof name);
    RECT area;
    GetClientRect(child, &area);
    char title[128];
    std::snprintf(title, sizeof title, "Preview host: %s %ldx%ld", name, area.right, area.bottom);
    SetWindowTextA(host, title);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        if (HWND child = GetWindow(window, GW_CHILD)) {
            TellChild(window, child);
            KillTimer(window, wParam);
        }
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
    HWND host = ShowClientWindow(instance, WindowProc, CreateSolidBrush(RGB(0, 255, 0)), "Preview host", 320, 240,
                                 WS_CLIPCHILDREN);
    PROCESS_INFORMATION process = {};
    if (!host || !StartPreview(__argv[1], host, process))
        return 3;
    SetTimer(host, 1, LookPeriod, nullptr);
    RunMessageLoop();
    DWORD status = 3;
    if (WaitForSingleObject(process.hProcess, SaverEndLimit) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process.hProcess, &status))
        status = 3;
    return static_cast<int>(status);
}
