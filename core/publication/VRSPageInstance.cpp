#include "core/publication/VRSPageInstance.h"

#include "core/app/VRSPageView.h"
#include "core/publication/VRSPage.h"

VRSPageInstance::VRSPageInstance(VRSPage* page) : page(page) { Lock(); }

VRSPageInstance::~VRSPageInstance() {
    DeleteObjects();
    Unlock();
}

bool VRSPageInstance::IsPageInstance() const { return GetPageCode().classIndex == VRSPage::ClassIndex; }

void VRSPageInstance::SetRect(const VRSRect& newRect) { rect = newRect; }

bool VRSPageInstance::HeightFollowsContent() const { return false; }

int32_t VRSPageInstance::GetHeightForWidth(int32_t) { return 0; }

// A page exactly as wide (high) as its chapter's window never stretches; any
// other needs a layout of its objects to stretch.
bool VRSPageInstance::CanStretchHorizontally() const { return false; }

bool VRSPageInstance::CanStretchVertically() const { return false; }

void VRSPageInstance::Start() {}

void VRSPageInstance::DeleteObjects() {
    while (VRSRecursiveObjectContainer* object = GetAt(0)) {
        Remove(object, false);
        delete object;
    }
}

VRSObjectCode VRSPageInstance::GetPageCode() const { return page->GetCode(); }

VRSObjectCode VRSPageInstance::GetViewCode() const { return view ? view->GetCode() : VRSObjectCode(0, 0, 0); }

const VRSRect& VRSPageInstance::GetPageRect() const { return page->GetProperties()->pageRect; }
