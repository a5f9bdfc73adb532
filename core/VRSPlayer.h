#pragma once
#include <cstdint>

#include "core/VRSApp.h"

// The player: the managers every subsystem reaches through the application
// interface, its views and its own operations.
class VRSPlayer : public VRSApp {
public:
    VRSPlayer();
    ~VRSPlayer() override;

    static void DetectMMX();
    static bool HasMMX() { return mmx; }

    void CloseAllViews() {}
    // Switches the display to a stored mode; -1 restores the desktop mode.
    void SetDisplayMode(int32_t mode) {}
    void UpdateViews() {}
    // Runs the due actions of the event queue.
    void OnTimerTick(uint32_t now) {}

    uint32_t lastTickTime = 0;

private:
    static inline bool mmx = false;
};
