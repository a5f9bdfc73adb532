#include "core/tree/VRSObject.h"

#include "core/app/VRSApp.h"
#include "core/app/VRSPageView.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSSynchronizationObjectAction.h"
#include "core/behaviour/VRSSynchronizationTrigger.h"
#include "core/publication/VRSPageInstance.h"
#include "core/tree/VRSResourceObject.h"
#include "foundation/VRSFolderScope.h"
#include "vrsfile/VRSCompiledFile.h"

VRSObject::VRSObjectObjectProperties::VRSObjectObjectProperties() : VRSObjectProperties(0, 0) {}

VRSObject::VRSObjectObjectProperties::~VRSObjectObjectProperties() = default;

void VRSObject::VRSObjectObjectProperties::Read(VRSCompiledFile& file) {
    events.Read(file);
    eventMap.Read(file);
}

void VRSObject::VRSObjectObjectProperties::CopyFrom(const VRSObjectProperties& other) {
    if (const auto* record = dynamic_cast<const VRSObjectObjectProperties*>(&other)) {
        events.CopyFrom(record->events);
        eventMap.CopyFrom(record->eventMap);
    }
}

void VRSObject::VRSObjectObjectProperties::Bind(const VRSPageInstance& instance) {
    events.BindActions(instance);
}

VRSObject::VRSObject(VRSClassCode classCode, int32_t instance) : VRSActionReceiver(classCode, instance) {
    Lock();
}

VRSObject::VRSObject(const VRSObject& other)
    : VRSActionReceiver(other), VRSRecursiveObjectContainer(), viewCode(other.viewCode), pageCode(other.pageCode) {
    Lock();
    try {
        AppendClonesOf(other, *this);
    } catch (...) {
        DeleteChildren();
        throw;
    }
}

VRSObject::~VRSObject() {
    DeleteChildren();
    Unlock();
}

void VRSObject::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSObjectKeyLength, false, true);
    GetProperties()->Read(file);
    ReadChildren(file);
}

bool VRSObject::Validate() {
    return true;
}

bool VRSObject::ReceiveAction(VRSObjectAction& action, VRSActionContext&) {
    const int32_t notice = action.GetActionCode();
    if (notice != VRSActionCode::ObjectStarted && notice != VRSActionCode::ObjectEnded)
        return false;
    if (const auto* synchronization = dynamic_cast<const VRSSynchronizationObjectAction*>(&action))
        FireTrigger(VRSSynchronizationTrigger(uint32_t(notice), synchronization->GetSource()));
    return true;
}

void VRSObject::BeginPageInstance(VRSPageInstance& instance, bool active) {
    viewCode = instance.GetViewCode();
    pageCode = instance.GetPageCode();
    view = instance.GetView();
    Register();
    GetProperties()->Bind(instance);
    ForEachObjectIn(*this, [&](VRSObject& child) { child.BeginPageInstance(instance, active); });
}

void VRSObject::EndPageInstance(bool active) {
    ForEachObjectIn(*this, [&](VRSObject& child) { child.EndPageInstance(active); });
    Unregister();
    view = nullptr;
}

void VRSObject::PageShown() {
    ForEachObjectIn(*this, [](VRSObject& child) { child.PageShown(); });
}

void VRSObject::Show(int32_t depth) {
    ForEachObjectIn(*this, [depth](VRSObject& child) { child.Show(depth + 1); });
}

void VRSObject::Hide(int32_t depth) {
    ForEachObjectIn(*this, [depth](VRSObject& child) { child.Hide(depth + 1); });
}

void VRSObject::FireTrigger(const VRSTrigger& trigger) {
    VRSObjectObjectProperties& record = *GetProperties();
    record.GetEventMap().Fire(trigger, record.GetEvents());
}

bool VRSObject::HandlesTrigger(const VRSTrigger& trigger) {
    VRSObjectObjectProperties& record = *GetProperties();
    for (int32_t k = 0;; ++k) {
        const int16_t index = record.GetEventMap().FindMatch(trigger, k);
        if (index == -1)
            return false;
        if (record.GetEvents().GetEvent(index))
            return true;
    }
}

VRSObject* VRSObject::FindChild(VRSClassCode classCode, int32_t instance, bool recursive) {
    const VRSObjectCode wanted = VRSObjectCode::FromClassCode(classCode, instance);
    VRSContainerCursor walk(this);
    walk.Begin();
    for (VRSRecursiveObjectContainer* node = walk.First(recursive); node; node = walk.Next(recursive)) {
        auto* object = dynamic_cast<VRSObject*>(node);
        if (object && object->GetCode() == wanted)
            return object;
    }
    return nullptr;
}

VRSResourceObject* VRSObject::GetResourceAt(int32_t n) {
    VRSResourceObject* found = nullptr;
    ForEachObjectIn(*this, [&](VRSObject& child) {
        auto* resource = dynamic_cast<VRSResourceObject*>(&child);
        if (resource && !found && n-- == 0)
            found = resource;
    });
    return found;
}

VRSResourceObject* VRSObject::FindResource(VRSClassCode classCode, int32_t instance) {
    const VRSObjectCode wanted = VRSObjectCode::FromClassCode(classCode, instance);
    VRSResourceObject* found = nullptr;
    ForEachObjectIn(*this, [&](VRSObject& child) {
        auto* resource = dynamic_cast<VRSResourceObject*>(&child);
        if (resource && !found && resource->GetCode() == wanted)
            found = resource;
    });
    return found;
}

bool VRSObject::GetResourceFilePath(KTString& path) {
    VRSResourceObject* first = GetResourceAt(0);
    return first && first->GetFilePath(path);
}

bool VRSObject::IsSameInstance(const VRSObject& other) const {
    return GetCode() == other.GetCode() && pageCode == other.pageCode && viewCode == other.viewCode;
}

void VRSObject::NotifyStarted() {
    Notify(VRSActionCode::ObjectStarted);
}

void VRSObject::NotifyEnded() {
    Notify(VRSActionCode::ObjectEnded);
}

void VRSObject::Notify(int32_t notice) {
    VRSApp* app = VRSGetApp();
    if (!app || !view || !view->IsInteractive())
        return;
    VRSSynchronizationObjectAction action;
    action.SetActionCode(notice);
    action.SetViewCode(viewCode);
    action.SetPageCode(pageCode);
    action.SetSource(GetCode());
    app->BroadcastAction(action);
}

void VRSObject::AppendClonesOf(const VRSRecursiveObjectContainer& source, VRSRecursiveObjectContainer& target) {
    // The walk claims one of the source's cursors and changes nothing else.
    ForEachObjectIn(const_cast<VRSRecursiveObjectContainer&>(source), [&target](VRSObject& child) {
        VRSObject* clone = child.Clone();
        try {
            target.InsertAfter(clone, nullptr);
        } catch (...) {
            delete clone;
            throw;
        }
    });
}

void VRSObject::DeleteChildren() {
    while (VRSRecursiveObjectContainer* child = GetAt(0)) {
        Remove(child, false);
        delete child;
    }
}
