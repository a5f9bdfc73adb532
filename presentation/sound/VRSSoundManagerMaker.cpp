/*
 * Gives the sound manager two factory functions instead of finished players, so that each player
 * is built around the channel notices passed to it.
 */
#include "presentation/sound/VRSSoundManagerMaker.h"

#include "presentation/sound/VRSCDPlayer.h"
#include "presentation/sound/VRSMidiPlayer.h"
#include "presentation/sound/VRSSoundManager.h"

VRSSoundReceiver* VRSSoundManagerMaker::MakeSoundManager() {
    return new VRSSoundManager([](VRSChannelNotices& notices) { return new VRSMidiPlayer(notices); },
                               [](VRSChannelNotices& notices) { return new VRSCDPlayer(notices); });
}
