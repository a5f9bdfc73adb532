#include "core/app/VRSApp.h"

namespace {
VRSApp* theApp = nullptr;
}

VRSApp* VRSGetApp() { return theApp; }
void VRSSetApp(VRSApp* app) {
    theApp = app;
    VRSSetGraphicsHost(app);
}
