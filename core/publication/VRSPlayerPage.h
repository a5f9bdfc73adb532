#pragma once
#include "core/layout/VRSGraphicalObjectContainerManager.h"
#include "core/layout/VRSLaidOutContainer.h"
#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPage.h"

// The page the class registry makes for class code {0,4}: it holds its
// record, and loads its objects through the application's page manager when
// its first user acquires it. Its layout keeps the objects of its own
// instance in place, attached as they come and detached as they go.
class VRSPlayerPage : public VRSLaidOutContainer<VRSPage> {
public:
    class VRSPlayerPageProperties : public VRSPageProperties {
    public:
        VRSObjectProperties* Clone() const override;
    };

    VRSPlayerPage(VRSClassCode classCode, int32_t instance);

    // Reads the page's record from its folder and lays out for its design
    // rectangle; the objects stay unread.
    void Read(VRSCompiledFile& file) override;
    VRSPlayerPageProperties* GetProperties() override { return &properties; }

    // The first acquire has the page manager load the objects; false, with
    // the page unheld, when they cannot be read.
    bool Acquire() override;
    // The last release tells the page manager, which may unload the objects
    // at a later idle moment.
    void Release() override;

    // A page exactly as wide (high) as its chapter's window does not stretch
    // on that axis, whatever its layout allows.
    bool CanStretchHorizontally() const override;
    bool CanStretchVertically() const override;
    VRSGraphicalObjectContainerManager* GetLayoutManager() override { return &layout; }
    const VRSGraphicalObjectContainerManager* GetLayoutManager() const override { return &layout; }

protected:
    VRSGraphicalObjectContainerManager& ChildLayout() override { return layout; }

private:
    // Whether the chapter's window is exactly as large as the page on one axis.
    bool FillsChapterWindow(int32_t VRSChapter::VRSChapterProperties::*windowSize, int32_t pageSize) const;

    VRSPlayerPageProperties properties;
    VRSGraphicalObjectContainerManager layout;
};
