/*
 * Gives a copied resource object its own record, filled after the base copy.
 */
#include "objects/resources/VRSPlayerInternalResourceObject.h"

VRSPlayerInternalResourceObject::VRSPlayerInternalResourceObject(const VRSPlayerInternalResourceObject& other)
    : VRSInternalResourceObject(other) {
    record.CopyFrom(other.record);
}
