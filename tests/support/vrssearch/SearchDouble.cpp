// A stand-in for the outside search library, built as a DLL and loaded by
// the player as the real one would be. Its "dictionary" is the decimal
// number of the page that every search finds. launchSearcher opens a small
// window; while it is open, Return in it chooses that page and Escape closes
// it without a choice, each through the player's callback. Tests read what
// it was given through searchDoubleState.
//
// A driver that must look at the player in the middle of its start-up names
// a file in the environment variable VRS_SEARCH_HOLD: loading the dictionary,
// and with it the start, then waits while that file exists, at most a minute.
#include <cstdlib>
#include <string>

#include "core/app/VRSSearchLibrary.h"

namespace {

constexpr const char* WindowClass = "VRSSearchDouble";

std::string dictionary;
int launches = 0;
HWND window = nullptr;
VRSSearchCallback callback = nullptr;

void RegisterWindowClass() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = WindowClass;
    RegisterClassA(&windowClass);
}

// Closes the window and then answers, as the library does: the callback
// may open the window again.
void Finish(bool chosen) {
    DestroyWindow(window);
    window = nullptr;
    const VRSSearchResult result{sizeof(VRSSearchResult), std::atoi(dictionary.c_str())};
    callback(chosen ? &result : nullptr);
}

constexpr DWORD LongestHold = 60000;

void HoldWhileAsked() {
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("VRS_SEARCH_HOLD", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    const DWORD start = GetTickCount();
    while (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES && GetTickCount() - start < LongestHold)
        Sleep(20);
}

} // namespace

extern "C" {

__declspec(dllexport) void __stdcall loadDictionary(const uint8_t* bytes, uint32_t count) {
    HoldWhileAsked();
    dictionary.assign(reinterpret_cast<const char*>(bytes), count);
}

__declspec(dllexport) void __stdcall launchSearcher(HWND owner, VRSSearchCallback answer, void*) {
    ++launches;
    callback = answer;
    RegisterWindowClass();
    window = CreateWindowExA(0, WindowClass, "Search", WS_POPUP | WS_VISIBLE, 0, 0, 120, 40, owner, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
}

__declspec(dllexport) void __stdcall isSearcherMessage(uint8_t* handled, const MSG* message) {
    *handled = 0;
    if (!window || message->hwnd != window || message->message != WM_KEYDOWN)
        return;
    if (message->wParam != VK_RETURN && message->wParam != VK_ESCAPE)
        return;
    *handled = 1;
    Finish(message->wParam == VK_RETURN);
}

// What the tests read: the dictionary given, the launches, the open window.
__declspec(dllexport) void __stdcall searchDoubleState(const char** given, int* launched, HWND* open) {
    *given = dictionary.c_str();
    *launched = launches;
    *open = window;
}
}
