#pragma once
#include <cstdint>
#include <vector>

#include "core/layout/VRSGraphicalObjectContainerManager.h"

// The design positions of an axis's guides, in their order.
inline std::vector<int32_t> GuideDesigns(const std::vector<VRSGraphicalObjectContainerManager::Entry>& guides) {
    std::vector<int32_t> designs;
    for (const auto& guide : guides)
        designs.push_back(guide.design);
    return designs;
}
