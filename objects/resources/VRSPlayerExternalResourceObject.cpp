/*
 * Gives a copied resource object its own record, filled after the base copy.
 */
#include "objects/resources/VRSPlayerExternalResourceObject.h"

VRSPlayerExternalResourceObject::VRSPlayerExternalResourceObject(const VRSPlayerExternalResourceObject& other)
    : VRSExternalResourceObject(other) {
    record.CopyFrom(other.record);
}
