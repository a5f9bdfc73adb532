/*
 * Selects the bitmap once the memory context exists and reports a selection that fails.
 */
#include "graphics/VRSBitmapDC.h"

#include "graphics/VRSGraphicsHost.h"

VRSBitmapDC::VRSBitmapDC(HBITMAP bitmap) : dc(nullptr) {
    if (dc.Get() && bitmap && !selection.Select(dc.Get(), bitmap, false))
        VRSReportGraphicsError(VRSErrorSelectObject);
}
