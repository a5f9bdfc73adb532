#include "core/app/VRSUpdateTarget.h"

#include "core/app/VRSApp.h"
#include "core/app/VRSClock.h"
#include "core/app/VRSUpdateController.h"

VRSUpdateTarget::VRSUpdateTarget() : controller(VRSGetApp() ? VRSGetApp()->GetUpdateController() : nullptr) {
    if (controller)
        controller->Add(*this, VRSUpdateController::DueNow, VRSUpdateController::HighestPriority);
}

VRSUpdateTarget::~VRSUpdateTarget() {
    if (controller)
        controller->Remove(*this);
}

void VRSUpdateTarget::Schedule(uint32_t delay) {
    if (controller)
        controller->Add(*this, DueIn(delay), VRSUpdateController::HighestPriority);
}

// 1 is the first time after the clock's wrap that is neither state.
uint32_t VRSUpdateTarget::DueIn(uint32_t delay) {
    const uint32_t due = VRSClock::Read() + delay;
    return due == VRSUpdateController::NotDue || due == VRSUpdateController::DueNow ? 1 : due;
}
