#include "objects/VRSPlayerAnimationController.h"

VRSPlayerAnimationController::VRSPlayerAnimationController(const VRSPlayerAnimationController& other)
    : VRSAnimationController(other) {
    record.CopyFrom(other.record);
}
