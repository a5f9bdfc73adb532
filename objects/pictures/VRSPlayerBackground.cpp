/*
 * Completes the base copy by copying the record into the clone's own.
 */
#include "objects/pictures/VRSPlayerBackground.h"

VRSPlayerBackground::VRSPlayerBackground(const VRSPlayerBackground& other) : VRSBackground(other) {
    record.CopyFrom(other.record);
}
