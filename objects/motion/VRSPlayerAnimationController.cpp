/*
 * Copies a controller; the base copy leaves the record to be filled here.
 */
#include "objects/motion/VRSPlayerAnimationController.h"

VRSPlayerAnimationController::VRSPlayerAnimationController(const VRSPlayerAnimationController& other)
    : VRSAnimationController(other) {
    record.CopyFrom(other.record);
}
