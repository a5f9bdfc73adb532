#pragma once

// The application interface through which every subsystem reaches the running
// player. One process-wide pointer names it while the player exists.
class VRSApp {
public:
    virtual ~VRSApp() = default;
    static constexpr unsigned long Version = 0x00040000;
};

// The running application, or null before the player is made and after it is gone.
VRSApp* VRSGetApp();
void VRSSetApp(VRSApp* app);
