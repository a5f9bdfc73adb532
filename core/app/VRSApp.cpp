#include "core/app/VRSApp.h"

#include "core/resources/VRSResourceManager.h"

namespace {
VRSApp* theApp = nullptr;
}

VRSApp* VRSGetApp() { return theApp; }
void VRSSetApp(VRSApp* app) {
    theApp = app;
    VRSSetGraphicsHost(app);
}

VRSResourceBlocks* VRSApp::GetResourceBlocks() { return GetResourceManager(); }
