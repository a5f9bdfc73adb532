#include "objects/VRSPlayerBackground.h"

VRSPlayerBackground::VRSPlayerBackground(const VRSPlayerBackground& other) : VRSBackground(other) {
    record.CopyFrom(other.record);
}
