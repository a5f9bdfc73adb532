#include "graphics/VRSFontSmoothingOff.h"

#include <windows.h>

namespace {

void SetSmoothing(bool on) { SystemParametersInfoA(SPI_SETFONTSMOOTHING, on ? TRUE : FALSE, nullptr, 0); }

} // namespace

VRSFontSmoothingOff::VRSFontSmoothingOff() : wasOn(IsSystemSmoothing()) {
    if (wasOn)
        SetSmoothing(false);
}

VRSFontSmoothingOff::~VRSFontSmoothingOff() {
    if (wasOn)
        SetSmoothing(true);
}

bool VRSFontSmoothingOff::IsSystemSmoothing() {
    BOOL on = FALSE;
    return SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &on, 0) && on;
}
