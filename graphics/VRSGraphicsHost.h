#pragma once
#include <cstdint>

class VRSPalette;
class VRSResourceBlocks;

// What the drawing code asks of the running application: the player palette
// for 8-bit pixels and palette displays, the resource manager that images
// take their pictures from, and the hook that hears of failing drawing calls. The application names itself here while it exists; without
// one there is no palette and failures go unheard. Drawing never throws: it
// reports and goes on.
class VRSGraphicsHost {
public:
    // Null when the publication has no palette.
    virtual VRSPalette* GetPalette() = 0;
    // Null while the application has no resource manager.
    virtual VRSResourceBlocks* GetResourceBlocks() = 0;
    // A drawing call failed; the code is one of VRSGraphicsError.
    virtual void ReportError(int32_t code) = 0;

protected:
    virtual ~VRSGraphicsHost() = default;
};

// The codes of failing drawing calls.
enum VRSGraphicsError : int32_t {
    VRSErrorCreatePen = 3,
    VRSErrorCreateBrush = 4,
    VRSErrorCreateRegion = 5,
    VRSErrorNoPalette = 6,
    VRSErrorRestoreDC = 7,
    VRSErrorCreateBitmap = 9,
    VRSErrorCreateMemoryDC = 10,
    VRSErrorBitBlt = 11,
    VRSErrorStretchBlt = 12,
    VRSErrorSelectObject = 14,
    VRSErrorStretchDIBits = 15,
    VRSErrorCreateFont = 16,
};

VRSGraphicsHost* VRSGetGraphicsHost();
void VRSSetGraphicsHost(VRSGraphicsHost* host);

// The host's palette, null without a host or without a palette.
VRSPalette* VRSGetHostPalette();
// The host's resource manager, null without a host or without a manager.
VRSResourceBlocks* VRSGetHostResourceBlocks();
// Tells the host, if there is one, that a drawing call failed.
void VRSReportGraphicsError(VRSGraphicsError code);
