#pragma once

class VRSPage;

// The cache of loaded pages: a page's objects are read when it is first
// acquired and stay until the manager unloads them.
class VRSPageManager {
public:
    virtual ~VRSPageManager() = default;

    // Makes sure the page's objects are loaded; false when they cannot be read.
    virtual bool Load(VRSPage& page) = 0;
    // The page's last user let it go.
    virtual void Unload(VRSPage& page) = 0;
    // The page is being destroyed: the manager drops what it knows of it.
    virtual void Forget(VRSPage& page) = 0;
};
