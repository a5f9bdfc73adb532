// A stand-in for the player that shows the window the player would show for
// a fixture publication, titled as the publication is and 640 x 480 inside,
// but all white and deaf to Escape and the close box; it runs until killed.
// Its title comes from the publication's file name.
#include <windows.h>

#include <cstring>

#include "tests/e2e/programs/ClientWindow.h"

namespace {

const struct {
    const char* fileName;
    const char* title;
} titles[] = {
    {"demo.vrs", "VRS Demo"},
    {"tour.vrs", "VRS Player Tour"},
    {"two_pages.vrs", "Two Pages"},
    {"tall_page.vrs", "Tall Page"},
};

const char* TitleFor(const char* commandLine) {
    for (const auto& known : titles)
        if (std::strstr(commandLine, known.fileName))
            return known.title;
    return "Centred Page";
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)
        return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (!ShowClientWindow(instance, WindowProc, white, TitleFor(commandLine), 640, 480))
        return 1;
    return RunMessageLoop();
}
