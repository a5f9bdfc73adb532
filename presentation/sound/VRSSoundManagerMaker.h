#pragma once
#include "core/app/VRSSoundMaker.h"

// Makes the application's sound manager, with the MIDI player over MCI and
// the CD-audio player it makes on the first CD play; the programs install it.
class VRSSoundManagerMaker : public VRSSoundMaker {
public:
    VRSSoundReceiver* MakeSoundManager() override;
};
