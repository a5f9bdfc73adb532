#pragma once
#include "objects/controls/VRSHotSpot.h"

class VRSGraphicalObjectContainerManager;

// A clickable group of page objects: its children lie inside it, move with
// it and are laid out by a layout of its own when it is given another size,
// and through that layout it stretches, or follows their content, as a page
// does. It holds graphical objects only.
class VRSFrame : public VRSHotSpot {
public:
    using VRSFrameProperties = VRSHotSpotProperties;

    using VRSHotSpot::VRSHotSpot;

    // Category 1, the graphical kinds.
    bool AcceptsChild(VRSClassCode classCode) override;

    virtual VRSFrameProperties& GetFrameProperties() = 0;
    // What places the children inside the frame.
    virtual VRSGraphicalObjectContainerManager& GetContainerManager() = 0;
};
