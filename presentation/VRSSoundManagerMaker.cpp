#include "presentation/VRSSoundManagerMaker.h"

#include "presentation/VRSCDPlayer.h"
#include "presentation/VRSMidiPlayer.h"
#include "presentation/VRSSoundManager.h"

VRSSoundReceiver* VRSSoundManagerMaker::MakeSoundManager() {
    return new VRSSoundManager([](VRSChannelNotices& notices) { return new VRSMidiPlayer(notices); },
                               [](VRSChannelNotices& notices) { return new VRSCDPlayer(notices); });
}
