#pragma once

class VRSActionReceiver;
class VRSPublication;

// How the application makes the publication's launch manager and bookmarks,
// which the presentation layer builds: the programs install one beside their
// view factory. The publication owns what is made and offers them the
// actions addressed to it.
class VRSPublicationReceiverFactory {
public:
    virtual ~VRSPublicationReceiverFactory() = default;

    // The launch manager {0,0,13} of the publication.
    virtual VRSActionReceiver* MakeLaunchManager(VRSPublication& publication) = 0;
    // The bookmarks {0,0,14} of the publication.
    virtual VRSActionReceiver* MakeBookmarks(VRSPublication& publication) = 0;
};
