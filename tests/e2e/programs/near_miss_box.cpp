// A stand-in for the player that shows a message box captioned "VRS" whose
// text misses the player's warning by one character, then ends with status 0.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    MessageBoxA(nullptr, "Cannot find publication file!", "VRS", MB_OK | MB_ICONWARNING);
    return 0;
}
