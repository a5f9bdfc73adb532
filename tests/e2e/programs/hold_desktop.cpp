// hold_desktop: asks for the desktop window, which starts Wine's desktop
// process when none runs yet, prints "ready" once it is there, and then waits
// for ever, so that the desktop process stays until the wineserver ends.
//
// Without it the first test program to need the desktop starts that process,
// which takes the test's output along and lives until the last program on the
// desktop ends: the test seemed to run until then.
#include <windows.h>

#include <cstdio>

int main() {
    if (!GetDesktopWindow())
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
