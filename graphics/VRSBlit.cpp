/*
 * Compares sizes only, not positions, to choose the copy: 20 by 10 into 20 by 10 uses BitBlt, into
 * 40 by 10 StretchBlt.
 */
#include "graphics/VRSBlit.h"

bool VRSBlit(HDC into, const VRSRect& intoRect, HDC from, const VRSRect& fromRect, DWORD rasterOp,
             VRSGraphicsError stretchError) {
    if (intoRect.GetWidth() == fromRect.GetWidth() && intoRect.GetHeight() == fromRect.GetHeight()) {
        if (BitBlt(into, intoRect.left, intoRect.top, intoRect.GetWidth(), intoRect.GetHeight(), from, fromRect.left,
                   fromRect.top, rasterOp))
            return true;
        VRSReportGraphicsError(VRSErrorBitBlt);
        return false;
    }
    // StretchBlt follows the stretch mode set in the destination context, which this function
    // leaves as it is.
    if (StretchBlt(into, intoRect.left, intoRect.top, intoRect.GetWidth(), intoRect.GetHeight(), from, fromRect.left,
                   fromRect.top, fromRect.GetWidth(), fromRect.GetHeight(), rasterOp))
        return true;
    VRSReportGraphicsError(stretchError);
    return false;
}
