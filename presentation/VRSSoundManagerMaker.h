#pragma once
#include "core/app/VRSSoundMaker.h"

// Makes the application's sound manager; the programs install it.
class VRSSoundManagerMaker : public VRSSoundMaker {
public:
    VRSSoundReceiver* MakeSoundManager() override;
};
