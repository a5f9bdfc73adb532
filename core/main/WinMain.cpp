/*
 * Runs one application object with the command line, or with null when that is empty.
 */
#include <windows.h>

#include "core/VRSPlayerApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    VRSPlayerApp* app = new VRSPlayerApp(instance);
    app->Run(commandLine && *commandLine ? commandLine : nullptr, nullptr);
    delete app;
    return 0;
}
