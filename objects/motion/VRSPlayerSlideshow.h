#pragma once
#include "objects/motion/VRSSlideshow.h"

// The class the registry makes for class code (1, 8), with its record embedded.
class VRSPlayerSlideshow : public VRSSlideshow {
public:
    using VRSSlideshow::VRSSlideshow;
    // The graphical copy with a copy of the record: a page shown in a second
    // view keeps its slideshows' slides, times and effects.
    VRSPlayerSlideshow(const VRSPlayerSlideshow& other);

    VRSObject* Clone() const override { return new VRSPlayerSlideshow(*this); }
    VRSSlideshowProperties* GetProperties() override { return &record; }
    const VRSSlideshowProperties& GetSlideshowProperties() const override { return record; }

private:
    VRSSlideshowProperties record;
};
