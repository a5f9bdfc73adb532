/*
 * Creates the two receivers with new and hands them out by their base class; each keeps a
 * reference to the publication.
 */
#include "presentation/services/VRSPlayerReceiverFactory.h"

#include "presentation/services/VRSBookmarks.h"
#include "presentation/services/VRSLaunchManager.h"

VRSActionReceiver* VRSPlayerReceiverFactory::MakeLaunchManager(VRSPublication& publication) {
    return new VRSLaunchManager(publication);
}

VRSActionReceiver* VRSPlayerReceiverFactory::MakeBookmarks(VRSPublication& publication) {
    return new VRSBookmarks(publication);
}
