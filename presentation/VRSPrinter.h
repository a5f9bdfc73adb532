#pragma once
#include "core/VRSActionReceiver.h"

// The receiver of print actions, {0,0,12}.
class VRSPrinter : public VRSActionReceiver {
public:
    static constexpr int32_t ReceiverInstance = 12;

    VRSPrinter() : VRSActionReceiver(MakeClassCode(0, 0), ReceiverInstance) {}
};
