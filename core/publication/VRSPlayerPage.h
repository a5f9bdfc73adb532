#pragma once
#include "core/publication/VRSPage.h"

// The page the class registry makes for class code {0,4}: it holds its
// record, and loads its objects through the application's page manager when
// its first user acquires it.
class VRSPlayerPage : public VRSPage {
public:
    class VRSPlayerPageProperties : public VRSPageProperties {
    public:
        VRSObjectProperties* Clone() const override;
    };

    using VRSPage::VRSPage;

    // Reads the page's record from its folder; the objects stay unread.
    void Read(VRSCompiledFile& file) override;
    VRSPlayerPageProperties* GetProperties() override { return &properties; }

    // The first acquire has the page manager load the objects; false, with
    // the page unheld, when they cannot be read.
    bool Acquire() override;
    // The last release tells the page manager, which may unload the objects
    // at a later idle moment.
    void Release() override;

private:
    VRSPlayerPageProperties properties;
};
