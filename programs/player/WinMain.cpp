#include <windows.h>

#include "core/app/VRSPlayerApp.h"
#include "presentation/VRSPlayerViewFactory.h"
#include "programs/VRSPlayerClasses.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    RegisterPlayerClasses();
    VRSPlayerViewFactory views;
    VRSPlayerApp* app = new VRSPlayerApp(instance);
    app->SetViewFactory(views);
    app->Run(commandLine && *commandLine ? commandLine : nullptr, nullptr);
    delete app;
    return 0;
}
