#include "objects/VRSPlayerMidiObject.h"

VRSPlayerMidiObject::VRSPlayerMidiObject(const VRSPlayerMidiObject& other) : VRSMidiObject(other) {
    record.CopyFrom(other.record);
}
