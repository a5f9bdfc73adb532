#pragma once
#include "core/app/VRSActionReceiver.h"

// What the player core knows of the single owner of wave, MIDI and CD-audio
// output: the receiver {0,0,2}. The sound manager implements it.
class VRSSoundReceiver : public VRSActionReceiver {
public:
    static constexpr int32_t ReceiverInstance = 2;

    VRSSoundReceiver() : VRSActionReceiver(MakeClassCode(0, 0), ReceiverInstance) {}

    // Stop whatever plays on one channel, whoever started it.
    virtual void StopWave() = 0;
    virtual void StopMidi() = 0;
    virtual void StopCDAudio() = 0;
};
