/*
 * Gives a copied border its own record, filled after the base copy.
 */
#include "objects/pictures/VRSPlayerBorder.h"

VRSPlayerBorder::VRSPlayerBorder(const VRSPlayerBorder& other) : VRSBorder(other) {
    record.CopyFrom(other.record);
}
