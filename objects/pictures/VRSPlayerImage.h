#pragma once
#include "objects/pictures/VRSImage.h"

// The class the registry makes for class codes (1, 3) and (1, 6), with its
// record embedded.
class VRSPlayerImage : public VRSImage {
public:
    using VRSImage::VRSImage;
    // The graphical copy with a copy of the record: a page shown in a second
    // view keeps its images' pictures and events.
    VRSPlayerImage(const VRSPlayerImage& other);

    VRSObject* Clone() const override { return new VRSPlayerImage(*this); }
    VRSImageProperties* GetProperties() override { return &record; }
    VRSImageProperties& GetImageProperties() override { return record; }

private:
    VRSImageProperties record;
};
