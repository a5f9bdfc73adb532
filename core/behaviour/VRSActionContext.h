#pragma once

class VRSApp;
class VRSObjectAction;
class VRSResourceManager;
class VRSPageView;
class VRSSoundReceiver;

// What a receiver is handed with an action: the application, the view the
// action comes from (none when its view code is {0,0,0} or names no
// interactive run view), and the resource and sound managers. Nothing in it
// is owned.
class VRSActionContext {
public:
    // For an action on its way to its receiver.
    VRSActionContext(VRSApp& app, const VRSObjectAction& action);
    // For input that a view hands to its objects.
    VRSActionContext(VRSApp& app, VRSPageView* view);

    VRSApp& GetApp() const { return app; }
    VRSPageView* GetView() const { return view; }
    VRSResourceManager* GetResourceManager() const { return resourceManager; }
    VRSSoundReceiver* GetSoundManager() const { return soundManager; }

private:
    VRSApp& app;
    VRSPageView* view;
    VRSResourceManager* resourceManager;
    VRSSoundReceiver* soundManager;
};
