// A stand-in for the player that faults at once: it writes through a null pointer.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    *static_cast<volatile int*>(nullptr) = 1;
    return 0;
}
