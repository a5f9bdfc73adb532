#pragma once
#include <cstdint>

#include "core/publication/VRSPageManager.h"
#include "foundation/KTList.h"

class VRSCompiledFile;
class VRSPublication;

// The player's page cache. Pages stay loaded after use, since reading their
// objects costs file access; while more than MaxLoaded pages are loaded, each
// idle pass unloads one that nobody holds, the one loaded earliest, so that
// each pass stays short.
class VRSPlayerPageManager : public VRSPageManager {
public:
    static constexpr int32_t MaxLoaded = 10;

    struct Entry {
        VRSPage* page;      // not owned
        uint32_t loadTime;  // clock time at which the load finished
    };

    VRSPlayerPageManager() = default;
    VRSPlayerPageManager(const VRSPlayerPageManager&) = delete;
    VRSPlayerPageManager& operator=(const VRSPlayerPageManager&) = delete;
    ~VRSPlayerPageManager() override;

    // Reads the page's objects from the application's publication file,
    // unless they are loaded. A load that fails leaves the page without
    // objects, so the next acquire starts afresh; a cut-short or missing
    // record gives false, other errors pass to the caller.
    bool Load(VRSPage& page) override;
    // Nothing: pages are unloaded only by Trim.
    void Unload(VRSPage& page) override;
    void Forget(VRSPage& page) override;

    // One idle pass: with more than MaxLoaded pages loaded, unloads the
    // earliest-loaded page that nobody holds (the earlier entry on equal
    // times), if there is one.
    void Trim();

    int32_t GetLoadedCount() const { return entries.GetCount(); }
    bool IsLoaded(const VRSPage& page) const;

private:
    void ReadObjects(VRSCompiledFile& file, VRSPublication& publication, VRSPage& page);
    Entry* FindEntry(const VRSPage& page) const;
    Entry* ChooseForUnload() const;
    void RemoveEntry(Entry* entry);

    KTList<Entry*, 1> entries;
};
