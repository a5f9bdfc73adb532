#include "core/publication/VRSPlayerPage.h"

#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPageManager.h"
#include "foundation/VRSFolderScope.h"
#include "vrsfile/VRSCompiledFile.h"

VRSObjectProperties* VRSPlayerPage::VRSPlayerPageProperties::Clone() const {
    VRSPlayerPageProperties* copy = new VRSPlayerPageProperties;
    copy->CopyFrom(*this);
    return copy;
}

VRSPlayerPage::VRSPlayerPage(VRSClassCode classCode, int32_t instance)
    : VRSLaidOutContainer(classCode, instance), layout(*this) {}

void VRSPlayerPage::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(code, VRSObjectKeyLength, true, true);
    properties.Read(file);
    layout.Init(properties.pageRect);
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

bool VRSPlayerPage::CanStretchHorizontally() const {
    return !FillsChapterWindow(&VRSChapter::VRSChapterProperties::windowWidth, properties.pageRect.GetWidth()) &&
           VRSPage::CanStretchHorizontally();
}

bool VRSPlayerPage::CanStretchVertically() const {
    return !FillsChapterWindow(&VRSChapter::VRSChapterProperties::windowHeight, properties.pageRect.GetHeight()) &&
           VRSPage::CanStretchVertically();
}

bool VRSPlayerPage::FillsChapterWindow(int32_t VRSChapter::VRSChapterProperties::*windowSize,
                                       int32_t pageSize) const {
    VRSChapter* chapter = GetChapter();
    return chapter && chapter->GetProperties()->*windowSize == pageSize;
}
