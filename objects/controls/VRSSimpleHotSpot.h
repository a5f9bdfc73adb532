#pragma once
#include "objects/controls/VRSHotSpot.h"

// The plain hot spot: a clickable area that draws nothing of its own beyond
// the graphical base (its image, its children).
class VRSSimpleHotSpot : public VRSHotSpot {
public:
    using VRSSimpleHotSpotProperties = VRSHotSpotProperties;

    using VRSHotSpot::VRSHotSpot;

    virtual VRSSimpleHotSpotProperties& GetSimpleHotSpotProperties() = 0;
};
