// objects/pictures/: Pictures on the page: images, backgrounds, borders, and the frames that group other objects.
// Start with VRSImage, then VRSBackground and VRSBorder.

#pragma once
#include "objects/controls/VRSHotSpot.h"

// A clickable picture: the graphical base draws the picture its record
// names. It takes the room its container gives it, on both axes, unless its
// picture lies at its origin.
class VRSImage : public VRSHotSpot {
public:
    using VRSImageProperties = VRSHotSpotProperties;

    using VRSHotSpot::VRSHotSpot;

    // The picture's layout alone decides, whatever the modes and whether or
    // not a picture is named.
    bool StretchesHorizontally() const override;
    bool StretchesVertically() const override;

    virtual VRSImageProperties& GetImageProperties() = 0;

private:
    bool StretchesWithItsPicture() const;
};
