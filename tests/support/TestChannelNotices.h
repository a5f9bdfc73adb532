#pragma once
// TestChannelNotices: the sound manager's side of a channel's player, which
// keeps the notices the player reports, in order; and the pump that runs
// the messages waiting on the thread, as the main loop would.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "presentation/sound/VRSChannelNotices.h"

class TestChannelNotices : public VRSChannelNotices {
public:
    void NotifyChannel(int32_t notice) override { notices.push_back(notice); }

    std::vector<int32_t> notices;
};

inline void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}
