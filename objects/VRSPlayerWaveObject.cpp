#include "objects/VRSPlayerWaveObject.h"

VRSPlayerWaveObject::VRSPlayerWaveObject(const VRSPlayerWaveObject& other) : VRSWaveObject(other) {
    record.CopyFrom(other.record);
}
