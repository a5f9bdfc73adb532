#pragma once
#include "core/app/VRSActionReceiver.h"

// The receiver of score and store-information actions, {0,0,4}; it owns the
// variables.
class VRSScoreManager : public VRSActionReceiver {
public:
    static constexpr int32_t ReceiverInstance = 4;

    VRSScoreManager() : VRSActionReceiver(MakeClassCode(0, 0), ReceiverInstance) {}
};
