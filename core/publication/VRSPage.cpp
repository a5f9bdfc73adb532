#include "core/publication/VRSPage.h"

#include "core/app/VRSApp.h"
#include "core/app/VRSPageView.h"
#include "core/behaviour/VRSAutoStartTrigger.h"
#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPageManager.h"
#include "core/publication/VRSPublication.h"
#include "core/publication/VRSPageInstanceCopy.h"
#include "core/resources/VRSResourceManager.h"
#include "core/tree/VRSResourceObject.h"
#include "foundation/KTAutoPtr.h"
#include "foundation/KTListCursor.h"
#include "foundation/VRSFolderScope.h"
#include "vrsfile/VRSCompiledFile.h"

VRSPage::VRSPage(VRSClassCode classCode, int32_t instance)
    : VRSFileObject(classCode, instance), VRSPageInstance(this) {
    instances.Append(this);
}

VRSPage::~VRSPage() {
    if (VRSPageManager* manager = GetPageManager())
        manager->Forget(*this);
    VRSPageInstance* instance = nullptr;
    while (instances.GetAt(instance, 0)) {
        instances.RemoveValue(instance);
        if (instance != this)
            delete instance;
    }
}

void VRSPage::Unlock() {
    if (GetLockCount() > 0)
        VRSPageInstance::Unlock();
}

bool VRSPage::Acquire() {
    ++referenceCount;
    return true;
}

void VRSPage::Release() {
    if (referenceCount > 0)
        --referenceCount;
}

bool VRSPage::GetInstanceForView(VRSPageView& view, bool forceNew) {
    if (!Acquire())
        return false;
    VRSPageInstance* instance = nullptr;
    bool activated = false;
    try {
        instance = forceNew ? nullptr : FindInstanceIn(nullptr);
        if (!instance)
            instance = AddCopy();
        view.SetPageInstance(instance);
        instance->Activate(view);
        activated = true;
        GetProperties()->events.BindActions(*instance);
        view.ShowPage();
    } catch (...) {
        if (instance)
            TakeBack(*instance, view, activated);
        else
            Release();
        throw;
    }
    return true;
}

bool VRSPage::ReleaseInstance(VRSPageView& view) {
    VRSPageInstance* instance = FindInstanceIn(&view);
    if (!instance)
        return false;
    TakeBack(*instance, view, true);
    return true;
}

VRSPageInstance* VRSPage::FindInstanceIn(const VRSPageView* shownIn) {
    KTListCursor<KTList<VRSPageInstance*, 1>> walk(instances);
    VRSPageInstance* instance = nullptr;
    for (bool more = walk.First(instance); more; more = walk.Next(instance)) {
        if (instance->GetView() == shownIn)
            return instance;
    }
    return nullptr;
}

VRSPageInstance* VRSPage::AddCopy() {
    VRSPageInstance* newest = nullptr;
    instances.GetAt(newest, 0);
    KTAutoPtr<VRSPageInstance> copy(new VRSPageInstanceCopy(*newest));
    instances.AddHead(copy.Get());
    return copy.Release();
}

void VRSPage::TakeBack(VRSPageInstance& instance, VRSPageView& view, bool activated) {
    try {
        if (activated)
            instance.Deactivate();
        view.LeavePage(&instance);
    } catch (...) {
        LetGo(instance);
        throw;
    }
    LetGo(instance);
}

// The page's own instance stays in the list, free for the next view.
void VRSPage::LetGo(VRSPageInstance& instance) {
    if (&instance != static_cast<VRSPageInstance*>(this)) {
        instances.RemoveValue(&instance);
        delete &instance;
    }
    Release();
}

void VRSPage::FireAutoStart() {
    VRSPageProperties& record = *GetProperties();
    record.eventMap.Fire(VRSAutoStartTrigger(), record.events);
}

void VRSPage::PreloadNext() {
    VRSPage* next = FindNextPage();
    if (!next)
        return;
    next->PreloadResources(2);
    if (VRSResourceManager* resources = VRSGetResourceManager()) {
        resources->MarkWanted(code, next->GetCode());
        resources->BuildPreloadOrder();
    }
}

void VRSPage::PreloadResources(int32_t depth) {
    if (!Acquire())
        return;
    try {
        RegisterResources();
        if (VRSPage* next = depth > 0 ? FindNextPage() : nullptr)
            next->PreloadResources(depth - 1);
    } catch (...) {
        Release();
        throw;
    }
    Release();
}

void VRSPage::RegisterResources() {
    VRSContainerCursor walk(static_cast<VRSPageInstance*>(this));
    walk.Begin();
    for (VRSRecursiveObjectContainer* node = walk.First(true); node; node = walk.Next(true))
        if (auto* resource = dynamic_cast<VRSResourceObject*>(node))
            resource->LoadFor(code);
}

VRSPage* VRSPage::FindNextPage() const {
    VRSPublication* publication = FindPublication();
    VRSPage* next = nullptr;
    return publication && publication->GetNextPage(code, next) ? next : nullptr;
}

uint32_t VRSPage::GetBackgroundColour() {
    const uint32_t colour = GetProperties()->backgroundColour;
    if (colour != DefaultColour)
        return colour;
    VRSPublication* publication = FindPublication();
    return publication ? publication->GetDefaultPageColour() : 0;
}

KTString VRSPage::GetName() { return GetProperties()->name; }

void VRSPage::ReadObjects(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(code, VRSObjectKeyLength, true, true);
    ReadChildren(file);
}

void VRSPage::UnloadObjects() { DeleteObjects(); }

VRSChapter* VRSPage::GetChapter() const { return dynamic_cast<VRSChapter*>(GetParent()); }

VRSPublication* VRSPage::FindPublication() const {
    for (VRSRecursiveObjectContainer* node = GetParent(); node; node = node->GetParent()) {
        VRSPublication* publication = dynamic_cast<VRSPublication*>(node);
        if (publication && publication->IsPublication())
            return publication;
    }
    return nullptr;
}

VRSPageManager* VRSPage::GetPageManager() {
    VRSApp* app = VRSGetApp();
    return app ? app->GetPageManager() : nullptr;
}
