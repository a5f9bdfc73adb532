#include <windows.h>

#include "core/app/VRSPlayerApp.h"
#include "programs/VRSPlayerClasses.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    RegisterPlayerClasses();
    VRSPlayerApp* app = new VRSPlayerApp(instance);
    app->Run(commandLine && *commandLine ? commandLine : nullptr, nullptr);
    delete app;
    return 0;
}
