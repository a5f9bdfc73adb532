#include "core/publication/VRSPlayerPageManager.h"

#include "core/app/VRSApp.h"
#include "core/app/VRSClock.h"
#include "core/layout/VRSGraphicalObjectContainerManager.h"
#include "core/publication/VRSPage.h"
#include "core/publication/VRSPublication.h"
#include "core/publication/VRSPublicationFile.h"
#include "foundation/VRSFolderScope.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

// Top-level slot 0 holds the publication.
const VRSObjectCode PublicationSlot(0, 0, 0);

} // namespace

VRSPlayerPageManager::~VRSPlayerPageManager() {
    Entry* entry = nullptr;
    while (entries.GetAt(entry, 0))
        RemoveEntry(entry);
}

bool VRSPlayerPageManager::Load(VRSPage& page) {
    if (FindEntry(page))
        return true;
    VRSPublication* publication = page.FindPublication();
    VRSApp* app = VRSGetApp();
    VRSPublicationFile* holder = app ? app->GetPublicationFile() : nullptr;
    if (!publication || !holder)
        return false;
    VRSPublicationFile::Scope scope(*holder);
    VRSCompiledFile* file = scope.Get();
    if (!file)
        return false;
    // Objects appended before a failure would be appended a second time by
    // the next attempt, so a failed load takes them all away again.
    try {
        ReadObjects(*file, *publication, page);
    } catch (const VRSFileNonFatalException&) {
        page.UnloadObjects();
        return false;
    } catch (...) {
        page.UnloadObjects();
        throw;
    }
    entries.Append(new Entry{&page, VRSClock::Read()});
    return true;
}

void VRSPlayerPageManager::ReadObjects(VRSCompiledFile& file, VRSPublication& publication, VRSPage& page) {
    VRSFolderScope slot(file);
    slot.Open(PublicationSlot, VRSRecordKeyLength, false, true);
    // The page starts from its design layout; each object read is attached
    // to the layout as the page appends it.
    const VRSRect& design = page.GetProperties()->pageRect;
    if (VRSGraphicalObjectContainerManager* layout = page.GetLayoutManager())
        layout->Init(design);
    page.SetRect(design);
    publication.ReadPageObjects(file, page);
}

void VRSPlayerPageManager::Unload(VRSPage&) {}

void VRSPlayerPageManager::Forget(VRSPage& page) {
    while (Entry* entry = FindEntry(page))
        RemoveEntry(entry);
}

void VRSPlayerPageManager::Trim() {
    if (entries.GetCount() <= MaxLoaded)
        return;
    Entry* chosen = ChooseForUnload();
    if (!chosen)
        return;
    VRSPage& page = *chosen->page;
    RemoveEntry(chosen);
    page.UnloadObjects();
}

bool VRSPlayerPageManager::IsLoaded(const VRSPage& page) const { return FindEntry(page) != nullptr; }

VRSPlayerPageManager::Entry* VRSPlayerPageManager::FindEntry(const VRSPage& page) const {
    Entry* entry = nullptr;
    for (int32_t i = 0; entries.GetAt(entry, i); ++i)
        if (entry->page == &page)
            return entry;
    return nullptr;
}

// Load times are compared on the wrapping clock, by their signed difference,
// so a page loaded just after the wrap is not taken for the oldest.
VRSPlayerPageManager::Entry* VRSPlayerPageManager::ChooseForUnload() const {
    Entry* chosen = nullptr;
    Entry* entry = nullptr;
    for (int32_t i = 0; entries.GetAt(entry, i); ++i) {
        if (entry->page->GetReferenceCount() > 0)
            continue;
        if (!chosen || VRSClock::IsAfter(chosen->loadTime, entry->loadTime))
            chosen = entry;
    }
    return chosen;
}

void VRSPlayerPageManager::RemoveEntry(Entry* entry) {
    entries.RemoveValue(entry);
    delete entry;
}
