#pragma once

class VRSApp;
class VRSObjectAction;
class VRSResourceManager;
class VRSRunView;
class VRSSoundManager;

// What a receiver is handed with an action: the application, the view the
// action comes from (none when its view code is {0,0,0} or names no
// interactive run view), and the resource and sound managers. Nothing in it
// is owned.
class VRSActionContext {
public:
    // For an action on its way to its receiver.
    VRSActionContext(VRSApp& app, const VRSObjectAction& action);
    // For input that a view hands to its objects.
    VRSActionContext(VRSApp& app, VRSRunView* view);

    VRSApp& GetApp() const { return app; }
    VRSRunView* GetView() const { return view; }
    VRSResourceManager* GetResourceManager() const { return resourceManager; }
    VRSSoundManager* GetSoundManager() const { return soundManager; }

private:
    VRSApp& app;
    VRSRunView* view;
    VRSResourceManager* resourceManager;
    VRSSoundManager* soundManager;
};
