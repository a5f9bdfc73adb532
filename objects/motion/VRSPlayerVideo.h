#pragma once
#include "objects/motion/VRSVideo.h"

// The class the registry makes for class code (1, 5), with its record embedded.
class VRSPlayerVideo : public VRSVideo {
public:
    using VRSVideo::VRSVideo;
    // The graphical copy with a copy of the record, closed.
    VRSPlayerVideo(const VRSPlayerVideo& other);

    VRSObject* Clone() const override { return new VRSPlayerVideo(*this); }
    VRSVideoProperties* GetProperties() override { return &record; }
    VRSVideoProperties& GetVideoProperties() override { return record; }

private:
    VRSVideoProperties record;
};
