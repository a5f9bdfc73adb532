#include "presentation/VRSPlayerReceiverFactory.h"

#include "presentation/VRSBookmarks.h"
#include "presentation/VRSLaunchManager.h"

VRSActionReceiver* VRSPlayerReceiverFactory::MakeLaunchManager(VRSPublication& publication) {
    return new VRSLaunchManager(publication);
}

VRSActionReceiver* VRSPlayerReceiverFactory::MakeBookmarks(VRSPublication& publication) {
    return new VRSBookmarks(publication);
}
