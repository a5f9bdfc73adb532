/*
 * Gives a copied image its own record, filled after the base copy.
 */
#include "objects/pictures/VRSPlayerImage.h"

VRSPlayerImage::VRSPlayerImage(const VRSPlayerImage& other) : VRSImage(other) {
    record.CopyFrom(other.record);
}
