#include "core/publication/VRSPageInstance.h"

#include "core/app/VRSApp.h"
#include "core/app/VRSPageView.h"
#include "core/app/VRSPlayer.h"
#include "core/app/VRSSoundReceiver.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSPlayerGotoPageAction.h"
#include "core/layout/VRSGraphicalObjectContainerManager.h"
#include "core/publication/VRSPage.h"
#include "core/resources/VRSResourceManager.h"
#include "core/tree/VRSObject.h"

VRSPageInstance::VRSPageInstance(VRSPage* page) : page(page) { Lock(); }

VRSPageInstance::VRSPageInstance(const VRSPageInstance& other) : VRSRecursiveObjectContainer(), page(other.page) {
    Lock();
    try {
        VRSObject::AppendClonesOf(other, *this);
    } catch (...) {
        DeleteObjects();
        throw;
    }
}

VRSPageInstance::~VRSPageInstance() {
    DeleteObjects();
    Unlock();
}

bool VRSPageInstance::IsPageInstance() const { return GetPageCode().classIndex == VRSPage::ClassIndex; }

void VRSPageInstance::Activate(VRSPageView& shownIn) {
    if (VRSResourceManager* resources = VRSGetResourceManager())
        resources->AddActivePage(GetPageCode());
    view = &shownIn;
    try {
        shownIn.InvalidateAll();
        VRSObject::ForEachObjectIn(*this, [this](VRSObject& object) { object.BeginPageInstance(*this, true); });
        StopSounds();
    } catch (...) {
        Deactivate();
        throw;
    }
}

// The flag carries no meaning when objects are detached.
void VRSPageInstance::Deactivate() {
    if (VRSResourceManager* resources = VRSGetResourceManager())
        resources->RemoveActivePage(GetPageCode());
    VRSObject::ForEachObjectIn(*this, [](VRSObject& object) { object.EndPageInstance(false); });
    view = nullptr;
}

void VRSPageInstance::StopSounds() const {
    const uint8_t flags = page->GetProperties()->soundStopFlags;
    VRSApp* app = VRSGetApp();
    VRSSoundReceiver* sound = app ? app->GetSoundManager() : nullptr;
    if (!sound)
        return;
    if (flags & VRSPage::StopsWave)
        sound->StopWave();
    if (flags & VRSPage::StopsMidi)
        sound->StopMidi();
    if (flags & VRSPage::StopsCDAudio)
        sound->StopCDAudio();
}

void VRSPageInstance::SetRect(const VRSRect& newRect) {
    if (VRSGraphicalObjectContainerManager* layout = GetLayoutManager())
        layout->SetRect(newRect);
    rect = newRect;
}

bool VRSPageInstance::HeightFollowsContent() const {
    const VRSGraphicalObjectContainerManager* layout = GetLayoutManager();
    return layout && layout->HeightFollowsContent();
}

int32_t VRSPageInstance::GetHeightForWidth(int32_t width) {
    VRSGraphicalObjectContainerManager* layout = GetLayoutManager();
    return layout ? layout->GetHeightForWidth(width) : 0;
}

bool VRSPageInstance::CanStretchHorizontally() const {
    const VRSGraphicalObjectContainerManager* layout = GetLayoutManager();
    return layout && layout->CanStretchHorizontally();
}

bool VRSPageInstance::CanStretchVertically() const {
    const VRSGraphicalObjectContainerManager* layout = GetLayoutManager();
    return layout && layout->CanStretchVertically();
}

VRSGraphicalObjectContainerManager* VRSPageInstance::GetLayoutManager() { return nullptr; }

const VRSGraphicalObjectContainerManager* VRSPageInstance::GetLayoutManager() const { return nullptr; }

void VRSPageInstance::Start() {
    VRSObject::ForEachObjectIn(*this, [](VRSObject& object) { object.PageShown(); });
    page->FireAutoStart();
    PostAutoAdvance();
}

// The action carries this showing's codes, so that the player drops it when
// the view leaves the page before it is due.
void VRSPageInstance::PostAutoAdvance() const {
    const VRSPage::VRSPageProperties& record = *page->GetProperties();
    VRSApp* app = VRSGetApp();
    if (record.autoAdvanceDelay == VRSPage::NoAutoAdvance || !app)
        return;
    VRSPlayerGotoPageAction* action =
        VRSPlayer::NewPlayerAction(VRSActionCode::GotoPage, record.autoAdvanceTarget, VRSObjectCode(0, 0, 0));
    action->SetViewCode(GetViewCode());
    action->SetPageCode(GetPageCode());
    app->PostAction(static_cast<uint32_t>(record.autoAdvanceDelay), action, nullptr);
}

void VRSPageInstance::DeleteObjects() {
    while (VRSRecursiveObjectContainer* object = GetAt(0)) {
        Remove(object, false);
        delete object;
    }
}

VRSObjectCode VRSPageInstance::GetPageCode() const { return page->GetCode(); }

VRSObjectCode VRSPageInstance::GetViewCode() const { return view ? view->GetCode() : VRSObjectCode(0, 0, 0); }

const VRSRect& VRSPageInstance::GetPageRect() const { return page->GetProperties()->pageRect; }
