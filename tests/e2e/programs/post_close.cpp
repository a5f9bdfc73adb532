// post_close TITLE: posts the close command (WM_SYSCOMMAND, SC_CLOSE) to the
// visible top-level window whose title is exactly TITLE, as the taskbar's
// close does: a posted command waits in the queue even while the window's
// thread runs a loop of its own. Exit status 1 when no such window is open,
// 2 on a wrong call. It runs under the wineserver of the window's program.
#include <windows.h>

#include "tests/e2e/programs/TitledWindow.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    HWND window = FindTitledWindow(argv[1]);
    return window && PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
}
