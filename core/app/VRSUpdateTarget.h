#pragma once
#include <cstdint>

class VRSUpdateController;

// Something that moves by itself (a transition, an animation, a video, a wave
// stream): registered with the application's update controller for its whole
// life, first due at once with the highest priority, and called through
// OnUpdate whenever its due time has come.
class VRSUpdateTarget {
public:
    // Registers with the running application's controller; with none, the
    // target is never called.
    VRSUpdateTarget();
    // Ends the registration.
    virtual ~VRSUpdateTarget();
    VRSUpdateTarget(const VRSUpdateTarget&) = delete;
    VRSUpdateTarget& operator=(const VRSUpdateTarget&) = delete;

    // Called when due, with `due` set to VRSUpdateController::NotDue: the
    // target writes its next due time there (the clock plus a delay, DueNow
    // for the next run), or leaves it and sleeps until scheduled again.
    virtual void OnUpdate(uint32_t& due) = 0;

    // Due again `delay` ms from now, with the highest priority.
    void Schedule(uint32_t delay);
    // The clock time `delay` ms from now as a due time: a time that would
    // read as NotDue or DueNow is taken 1 ms later.
    static uint32_t DueIn(uint32_t delay);

private:
    friend class VRSUpdateController;

    VRSUpdateController* controller;
};
