/*
 * Registers the player as the application while it lives; destruction clears only its own
 * registration.
 */
#include "core/VRSPlayer.h"

#include <windows.h>

VRSPlayer::VRSPlayer() { VRSSetApp(this); }

VRSPlayer::~VRSPlayer() {
    if (VRSGetApp() == this)
        VRSSetApp(nullptr);
}

void VRSPlayer::DetectMMX() { mmx = IsProcessorFeaturePresent(PF_MMX_INSTRUCTIONS_AVAILABLE) != 0; }
