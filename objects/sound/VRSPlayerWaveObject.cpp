/*
 * Gives a copied wave object its own record, filled after the base copy.
 */
#include "objects/sound/VRSPlayerWaveObject.h"

VRSPlayerWaveObject::VRSPlayerWaveObject(const VRSPlayerWaveObject& other) : VRSWaveObject(other) {
    record.CopyFrom(other.record);
}
