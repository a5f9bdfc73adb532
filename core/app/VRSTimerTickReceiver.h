#pragma once
#include <cstdint>

// What the timer window and the main loop tick: the player, which runs the
// due actions of its event queue.
class VRSTimerTickReceiver {
public:
    virtual ~VRSTimerTickReceiver() = default;
    // `now` is the multimedia clock; true.
    virtual bool OnTimerTick(uint32_t now) = 0;
};
