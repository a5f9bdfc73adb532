#include "core/publication/VRSPage.h"

#include "core/app/VRSApp.h"
#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPageManager.h"
#include "core/publication/VRSPublication.h"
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
