/*
 * Holds the process-wide application pointer and the helpers that go through it; setting the
 * pointer also sets the graphics host, so the two change together.
 */
#include "core/app/VRSApp.h"

#include "core/behaviour/VRSPlayerGotoPageAction.h"
#include "core/publication/VRSPublication.h"
#include "core/resources/VRSResourceManager.h"

namespace {
VRSApp* theApp = nullptr;
}

VRSApp* VRSGetApp() { return theApp; }

void VRSSetApp(VRSApp* app) {
    theApp = app;
    VRSSetGraphicsHost(app);
}

VRSResourceManager* VRSGetResourceManager() { return theApp ? theApp->GetResourceManager() : nullptr; }

VRSResourceBlocks* VRSApp::GetResourceBlocks() { return GetResourceManager(); }

bool VRSApp::QuitIfPublicationAllows(bool (VRSPublication::*allows)()) {
    // The check is a member pointer called on the current publication; having no publication
    // counts as a refusal.
    VRSPublication* publication = GetPublication();
    if (!publication || !(publication->*allows)())
        return false;
    VRSPlayerGotoPageAction quit = VRSPlayerGotoPageAction::MakeQuit();
    SendAction(quit);
    return true;
}
