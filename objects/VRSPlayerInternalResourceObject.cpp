#include "objects/VRSPlayerInternalResourceObject.h"

VRSPlayerInternalResourceObject::VRSPlayerInternalResourceObject(const VRSPlayerInternalResourceObject& other)
    : VRSInternalResourceObject(other) {
    record.CopyFrom(other.record);
}
