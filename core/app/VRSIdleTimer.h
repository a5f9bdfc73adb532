#pragma once
#include <cstdint>

class VRSApp;

// Reacts when the user leaves the publication alone: once its idle time has
// passed without key or mouse input in any view, the player quits or shows
// the publication's idle page, and does so again every idle time after.
// The main loop ticks it about once a second; input seen at a tick starts
// the wait afresh, so the deadline is measured from the last tick that saw
// input.
class VRSIdleTimer {
public:
    // How often the timer looks for input and at its deadline.
    static constexpr uint32_t CheckInterval = 1000;
    // The longest period the clock's signed difference can measure: a longer
    // one would wrap to a deadline in the past and fire on every check.
    static constexpr int32_t MaxPeriod = INT32_MAX;

    // Not armed: ticks do nothing until Arm.
    explicit VRSIdleTimer(VRSApp& app) : app(app) {}

    // Starts the wait of `seconds` from now.
    void Arm(uint32_t seconds);
    // Starts the wait of a whole period again from now.
    void Rearm();
    // True when the main loop is to tick the timer at `now`. An unarmed
    // timer never moves its check time on, so the loop asks it on every pass.
    bool IsDue(uint32_t now) const;
    // Fires when the deadline has come, starts the wait again on input seen
    // since the last tick, and sets the next check a second on.
    void Tick();
    // Sends the publication's idle action to the player at once: quit when
    // the publication says so, else go to its idle page. Nothing without a
    // publication.
    void Fire();

    // The period of `seconds`, in milliseconds, at most MaxPeriod.
    static int32_t PeriodOf(uint32_t seconds);

private:
    VRSApp& app;
    int32_t armed = 0;
    int32_t period = 0;
    uint32_t nextCheck = 0;
    uint32_t deadline = 0;
};
