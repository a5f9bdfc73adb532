#pragma once
#include "objects/browser/VRSBrowser.h"

// The class the registry makes for class code (1, 17), with its record
// embedded.
class VRSPlayerBrowser : public VRSBrowser {
public:
    class VRSPlayerBrowserProperties : public VRSBrowserProperties {
    public:
        VRSObjectProperties* Clone() const override { return CloneOf(*this); }
    };

    using VRSBrowser::VRSBrowser;
    // A fresh browser with a copy of the other's record.
    VRSPlayerBrowser(const VRSPlayerBrowser& other);

    VRSObject* Clone() const override { return new VRSPlayerBrowser(*this); }
    VRSPlayerBrowserProperties* GetProperties() override { return &record; }
    const VRSBrowserProperties& GetBrowserProperties() const override { return record; }

private:
    VRSPlayerBrowserProperties record;
};
