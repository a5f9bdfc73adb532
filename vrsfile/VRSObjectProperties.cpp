#include "vrsfile/VRSObjectProperties.h"

VRSObjectProperties::~VRSObjectProperties() = default;

VRSObjectProperties* VRSObjectProperties::Clone() const {
    return nullptr;
}

void VRSObjectProperties::CopyFrom(const VRSObjectProperties&) {}
