#include "core/publication/VRSPlayerPage.h"

#include "core/publication/VRSPageManager.h"
#include "foundation/VRSFolderScope.h"
#include "vrsfile/VRSCompiledFile.h"

VRSObjectProperties* VRSPlayerPage::VRSPlayerPageProperties::Clone() const {
    VRSPlayerPageProperties* copy = new VRSPlayerPageProperties;
    copy->CopyFrom(*this);
    return copy;
}

void VRSPlayerPage::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(code, VRSObjectKeyLength, true, true);
    properties.Read(file);
}

bool VRSPlayerPage::Acquire() {
    if (referenceCount > 0) {
        ++referenceCount;
        return true;
    }
    VRSPageManager* manager = GetPageManager();
    if (!manager || !manager->Load(*this))
        return false;
    referenceCount = 1;
    return true;
}

void VRSPlayerPage::Release() {
    if (referenceCount == 0)
        return;
    if (--referenceCount == 0)
        if (VRSPageManager* manager = GetPageManager())
            manager->Unload(*this);
}
