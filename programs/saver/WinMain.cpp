#include <windows.h>

#include "programs/VRSPlayerClasses.h"
#include "screensaver/VRSScreenSaverFramework.h"

// The screen saver plays the publication that bears its own name. Its image
// loader reads BMP files only: it installs no image importer.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    RegisterPlayerClasses();
    return VRSScreenSaverFramework::Run(instance, commandLine);
}
