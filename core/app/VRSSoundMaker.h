#pragma once

class VRSSoundReceiver;

// How the application makes its sound manager, which the presentation layer
// builds: the programs install one, as they install their view factory.
// Without one the application has no sound manager.
class VRSSoundMaker {
public:
    virtual ~VRSSoundMaker() = default;

    // A new sound manager, owned by the caller.
    virtual VRSSoundReceiver* MakeSoundManager() = 0;
};
