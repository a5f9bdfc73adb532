/*
 * Copies a simple hot spot, then its embedded record separately.
 */
#include "objects/controls/VRSPlayerSimpleHotSpot.h"

VRSPlayerSimpleHotSpot::VRSPlayerSimpleHotSpot(const VRSPlayerSimpleHotSpot& other) : VRSSimpleHotSpot(other) {
    record.CopyFrom(other.record);
}
