// A stand-in for the player that shows the window the player would show for
// a fixture publication, titled as the publication is and 640 x 480 inside,
// but all white and deaf to Escape and the close box; it runs until killed.
// Its title comes from the publication's file name.
#include <windows.h>

#include <cstring>

namespace {

const struct {
    const char* fileName;
    const char* title;
} titles[] = {
    {"demo.vrs", "VRS Demo"},
    {"two_pages.vrs", "Two Pages"},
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
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "NearMissView";
    if (!RegisterClassA(&windowClass))
        return 1;
    const DWORD style = WS_OVERLAPPEDWINDOW;
    RECT frame = {0, 0, 640, 480};
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowA("NearMissView", TitleFor(commandLine), style, 100, 100, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    ShowWindow(window, SW_SHOW);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
