#include "graphics/VRSGraphicsHost.h"

namespace {
VRSGraphicsHost* theHost = nullptr;
}

VRSGraphicsHost* VRSGetGraphicsHost() { return theHost; }
void VRSSetGraphicsHost(VRSGraphicsHost* host) { theHost = host; }

VRSPalette* VRSGetHostPalette() {
    return theHost ? theHost->GetPalette() : nullptr;
}

VRSResourceBlocks* VRSGetHostResourceBlocks() { return theHost ? theHost->GetResourceBlocks() : nullptr; }

void VRSReportGraphicsError(VRSGraphicsError code) {
    if (theHost)
        theHost->ReportError(code);
}
