#pragma once
#include "core/app/VRSPublicationReceiverFactory.h"

// Makes the publication's launch manager and bookmarks.
class VRSPlayerReceiverFactory : public VRSPublicationReceiverFactory {
public:
    VRSActionReceiver* MakeLaunchManager(VRSPublication& publication) override;
    VRSActionReceiver* MakeBookmarks(VRSPublication& publication) override;
};
