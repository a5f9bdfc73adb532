// box_text CAPTION: prints the text of the open message box whose caption is
// exactly CAPTION, as it stands (no line end added). Exit status 1 when no
// such box is open, 2 on a wrong call. It runs under the wineserver of the
// program that shows the box, as xdotool sees captions only.
#include <windows.h>

#include "tests/e2e/programs/TitledWindow.h"

namespace {

// A message box is a dialog; its text is the static control of id 0xFFFF.
constexpr int MessageTextId = 0xFFFF;

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    HWND box = FindTitledWindow(argv[1], "#32770");
    if (!box)
        return 1;
    char text[4096] = {};
    const UINT length = GetDlgItemTextA(box, MessageTextId, text, sizeof text);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, length, &written, nullptr);
    return 0;
}
