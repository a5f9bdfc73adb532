/*
 * Copies a slideshow; the base copy leaves the record to this class.
 */
#include "objects/motion/VRSPlayerSlideshow.h"

VRSPlayerSlideshow::VRSPlayerSlideshow(const VRSPlayerSlideshow& other) : VRSSlideshow(other) {
    record.CopyFrom(other.record);
}
