#include "screensaver/VRSSaverMouseFilter.h"

bool VRSSaverMouseFilter::Eats(uint32_t position) {
    if (!ignoring)
        return false;
    if (lastPosition != 0 && position != lastPosition)
        ignoring = false;
    else
        lastPosition = position;
    return true;
}

void VRSSaverMouseFilter::Restart() {
    ignoring = true;
    lastPosition = 0;
}
