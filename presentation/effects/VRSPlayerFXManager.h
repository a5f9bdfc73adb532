#pragma once
#include "presentation/effects/VRSFXManager.h"

// The player's transitions, registered in the order the authoring side
// lists them.
class VRSPlayerFXManager : public VRSFXManager {
public:
    VRSPlayerFXManager();
};
