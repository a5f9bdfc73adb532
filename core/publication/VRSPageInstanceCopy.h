#pragma once
#include "core/publication/VRSPage.h"
#include "core/publication/VRSPageInstance.h"

// The instance a page makes for a second view while another view shows it:
// a clone of every object of the instance it copies, which keeps the same
// object codes but answers to its own view, and a record of its own, copied
// from the page's.
class VRSPageInstanceCopy : public VRSPageInstance {
public:
    explicit VRSPageInstanceCopy(const VRSPageInstance& source);

    VRSPage::VRSPageProperties& GetOwnProperties() { return properties; }

private:
    VRSPage::VRSPageProperties properties;
};
