#pragma once
#include "core/VRSActionReceiver.h"

// The single owner of wave, MIDI and CD-audio output, the receiver {0,0,2}.
class VRSSoundManager : public VRSActionReceiver {
public:
    static constexpr int32_t ReceiverInstance = 2;

    VRSSoundManager() : VRSActionReceiver(MakeClassCode(0, 0), ReceiverInstance) {}
};
