#include "presentation/VRSSoundManagerMaker.h"

#include "presentation/VRSSoundManager.h"

VRSSoundReceiver* VRSSoundManagerMaker::MakeSoundManager() { return new VRSSoundManager; }
