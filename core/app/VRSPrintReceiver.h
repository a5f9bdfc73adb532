#pragma once
#include "core/app/VRSActionReceiver.h"

class VRSPlayer;
class VRSPrintJobHost;

// What the player core knows of the printer: the receiver of print actions,
// {0,0,12}. The printer implements it; the application introduces itself at
// start-up, as the player that finds pages and views and as the host of the
// print jobs.
class VRSPrintReceiver : public VRSActionReceiver {
public:
    static constexpr int32_t ReceiverInstance = 12;

    VRSPrintReceiver() : VRSActionReceiver(MakeClassCode(0, 0), ReceiverInstance) {}

    virtual void SetClient(VRSPlayer& player, VRSPrintJobHost& jobs) = 0;
};
