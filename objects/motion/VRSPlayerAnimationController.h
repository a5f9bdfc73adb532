#pragma once
#include <cstdint>

#include "objects/motion/VRSAnimationController.h"

// The class the registry makes for class code {0,9}, with its record embedded.
class VRSPlayerAnimationController : public VRSAnimationController {
public:
    using VRSAnimationController::VRSAnimationController;
    // Idle, with a copy of the other's record: the same page shown in a
    // second view moves its objects as in the first.
    VRSPlayerAnimationController(const VRSPlayerAnimationController& other);

    VRSObject* Clone() const override { return new VRSPlayerAnimationController(*this); }
    VRSAnimationControllerProperties* GetProperties() override { return &record; }

private:
    VRSAnimationControllerProperties record;
};
