// box_text CAPTION: prints the text of the open message box whose caption is
// exactly CAPTION, as it stands (no line end added). Exit status 1 when no
// such box is open, 2 on a wrong call. It runs under the wineserver of the
// program that shows the box, as xdotool sees captions only.
#include <windows.h>

#include <cstring>

namespace {

// A message box is a dialog; its text is the static control of id 0xFFFF.
constexpr int MessageTextId = 0xFFFF;

struct Search {
    const char* caption;
    HWND found;
};

// FindWindow compares captions without regard to case; this compares them exactly.
BOOL CALLBACK TakeIfTheBox(HWND window, LPARAM lParam) {
    Search& search = *reinterpret_cast<Search*>(lParam);
    char name[16] = {};
    char caption[1024] = {};
    GetClassNameA(window, name, sizeof name);
    GetWindowTextA(window, caption, sizeof caption);
    if (IsWindowVisible(window) && std::strcmp(name, "#32770") == 0 && std::strcmp(caption, search.caption) == 0) {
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
    EnumWindows(TakeIfTheBox, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return 1;
    char text[4096] = {};
    const UINT length = GetDlgItemTextA(search.found, MessageTextId, text, sizeof text);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, length, &written, nullptr);
    return 0;
}
