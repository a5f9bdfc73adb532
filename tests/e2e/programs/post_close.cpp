// post_close TITLE: posts the close command (WM_SYSCOMMAND, SC_CLOSE) to the
// visible top-level window whose title is exactly TITLE, as the taskbar's
// close does: a posted command waits in the queue even while the window's
// thread runs a loop of its own. Exit status 1 when no such window is open,
// 2 on a wrong call. It runs under the wineserver of the window's program.
#include <windows.h>

#include <cstring>

namespace {

struct Search {
    const char* title;
    HWND found;
};

// FindWindow compares titles without regard to case; this compares them exactly.
BOOL CALLBACK TakeIfTitled(HWND window, LPARAM lParam) {
    Search& search = *reinterpret_cast<Search*>(lParam);
    char title[1024] = {};
    GetWindowTextA(window, title, sizeof title);
    if (IsWindowVisible(window) && std::strcmp(title, search.title) == 0) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    Search search = {argv[1], nullptr};
    EnumWindows(TakeIfTitled, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return 1;
    return PostMessageA(search.found, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
}
