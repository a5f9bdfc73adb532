#pragma once

// The image filters that the player installs in the image loader, installed
// while one is alive: PNG. CGM pictures are not read yet: the loader answers
// "not supported" for them.
class VRSImageFilters {
public:
    VRSImageFilters();
    VRSImageFilters(const VRSImageFilters&) = delete;
    VRSImageFilters& operator=(const VRSImageFilters&) = delete;
    ~VRSImageFilters();
};
