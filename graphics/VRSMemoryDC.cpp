#include "graphics/VRSMemoryDC.h"

#include "graphics/VRSGraphicsHost.h"

VRSMemoryDC::VRSMemoryDC(HDC reference) : dc(CreateCompatibleDC(reference)) {
    if (!dc)
        VRSReportGraphicsError(VRSErrorCreateMemoryDC);
}

VRSMemoryDC::~VRSMemoryDC() {
    if (dc)
        DeleteDC(dc);
}
