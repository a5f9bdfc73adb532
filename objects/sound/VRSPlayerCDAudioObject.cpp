/*
 * Gives a copied CD-audio object its own record, filled after the base copy.
 */
#include "objects/sound/VRSPlayerCDAudioObject.h"

VRSPlayerCDAudioObject::VRSPlayerCDAudioObject(const VRSPlayerCDAudioObject& other) : VRSCDAudioObject(other) {
    record.CopyFrom(other.record);
}
