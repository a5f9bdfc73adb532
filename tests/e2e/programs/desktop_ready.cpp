// desktop_ready: asks for the desktop window, which starts Wine's desktop
// process when none runs yet, and ends once it is there (status 0, or 1 when
// there is none). Run before the tests of a fresh wineserver: otherwise the
// first test to make a window waits for that start, many seconds while the
// other tests load the machine.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return GetDesktopWindow() ? 0 : 1; }
