#include <windows.h>

#include "core/app/VRSPlayerApp.h"
#include "presentation/VRSPlayerFXManager.h"
#include "presentation/VRSPlayerViewFactory.h"
#include "programs/VRSPlayerClasses.h"
#include "vrsfile/KTPhotoCdReader.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    RegisterPlayerClasses();
    // The player reads Photo CD pictures; the screen saver leaves them out.
    KTPhotoCdReader photoCd;
    KTImageImporter::Install(KTImageImporter::PhotoCd, &photoCd);
    VRSPlayerViewFactory views;
    VRSPlayerFXManager effects;
    VRSPlayerApp* app = new VRSPlayerApp(instance);
    app->SetViewFactory(views);
    app->SetFXManager(effects);
    app->Run(commandLine && *commandLine ? commandLine : nullptr, nullptr);
    delete app;
    return 0;
}
