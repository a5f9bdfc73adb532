/*
 * Pairs each GetDC with one ReleaseDC, made only if GetDC succeeded.
 */
#include "graphics/VRSScreenDC.h"

VRSScreenDC::VRSScreenDC(HWND window) : dc(GetDC(window)), window(window) {}

VRSScreenDC::~VRSScreenDC() {
    if (dc)
        ReleaseDC(window, dc);
}
