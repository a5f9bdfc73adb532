#pragma once
#include "core/app/VRSActionReceiver.h"

// What the player core knows of the printer: the receiver of print actions,
// {0,0,12}. The printer implements it.
class VRSPrintReceiver : public VRSActionReceiver {
public:
    static constexpr int32_t ReceiverInstance = 12;

    VRSPrintReceiver() : VRSActionReceiver(MakeClassCode(0, 0), ReceiverInstance) {}
};
