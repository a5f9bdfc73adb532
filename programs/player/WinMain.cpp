#include <windows.h>

#include "core/app/VRSPlayerApp.h"
#include "imagefilters/VRSImageFilters.h"
#include "presentation/effects/VRSPlayerFXManager.h"
#include "presentation/services/VRSPlayerReceiverFactory.h"
#include "presentation/views/VRSPlayerViewFactory.h"
#include "presentation/printing/VRSPrinter.h"
#include "presentation/sound/VRSSoundManagerMaker.h"
#include "programs/VRSPlayerClasses.h"
#include "vrsfile/KTPhotoCdReader.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    RegisterPlayerClasses();
    // The player reads Photo CD pictures; the screen saver leaves them out.
    KTPhotoCdReader photoCd;
    KTImageImporter::Install(KTImageImporter::PhotoCd, &photoCd);
    // The image filters, too, are the player's alone.
    VRSImageFilters filters;
    VRSPlayerViewFactory views;
    VRSPlayerFXManager effects;
    VRSPlayerReceiverFactory receivers;
    VRSSoundManagerMaker sound;
    VRSPrinter printer;
    VRSPlayerApp* app = new VRSPlayerApp(instance);
    app->SetViewFactory(views);
    app->SetFXManager(effects);
    app->SetReceiverFactory(receivers);
    app->SetSoundMaker(sound);
    app->SetPrinter(printer);
    app->Run(commandLine && *commandLine ? commandLine : nullptr, nullptr);
    delete app;
    return 0;
}
