#pragma once
#include "core/layout/VRSGraphicalObjectContainerManager.h"
#include "core/publication/VRSPage.h"
#include "core/publication/VRSPageInstance.h"

// The instance a page makes for a second view while another view shows it:
// a clone of every object of the instance it copies, which keeps the same
// object codes but answers to its own view, a layout of its own over those
// clones, and a record of its own, copied from the page's. Its stretching is
// its layout's alone: the chapter's window limits only the page's own
// instance.
class VRSPageInstanceCopy : public VRSPageInstance {
public:
    explicit VRSPageInstanceCopy(const VRSPageInstance& source);

    VRSGraphicalObjectContainerManager* GetLayoutManager() override { return &layout; }
    const VRSGraphicalObjectContainerManager* GetLayoutManager() const override { return &layout; }
    VRSPage::VRSPageProperties& GetOwnProperties() { return properties; }

private:
    VRSGraphicalObjectContainerManager layout;
    VRSPage::VRSPageProperties properties;
};
