#pragma once
// What the test-side programs that act on the player's windows share: the
// visible top-level window of a title, found by an exact comparison.
#include <windows.h>

#include <cstring>

namespace TitledWindowDetail {

struct Search {
    const char* title;
    const char* className;
    HWND found;
};

// FindWindow compares titles without regard to case; this compares them exactly.
inline BOOL CALLBACK TakeIfTitled(HWND window, LPARAM lParam) {
    Search& search = *reinterpret_cast<Search*>(lParam);
    char name[256] = {};
    char title[1024] = {};
    GetClassNameA(window, name, sizeof name);
    GetWindowTextA(window, title, sizeof title);
    if (IsWindowVisible(window) && (!search.className || std::strcmp(name, search.className) == 0) &&
        std::strcmp(title, search.title) == 0) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace TitledWindowDetail

// The first visible top-level window titled exactly `title`, of the class
// `className` when one is given; null when none is open.
inline HWND FindTitledWindow(const char* title, const char* className = nullptr) {
    TitledWindowDetail::Search search = {title, className, nullptr};
    EnumWindows(TitledWindowDetail::TakeIfTitled, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
