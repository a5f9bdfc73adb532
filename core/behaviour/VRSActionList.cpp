#include "core/behaviour/VRSActionList.h"

#include "core/app/VRSApp.h"
#include "core/behaviour/VRSEventCondition.h"
#include "foundation/KTAutoPtr.h"

VRSActionList::~VRSActionList() = default;

VRSActionList* VRSActionList::Clone() const {
    KTAutoPtr<VRSActionList> copy(new VRSActionList());
    for (const ActionListData& entry : entries)
        copy->entries.push_back({std::unique_ptr<VRSObjectAction>(entry.action->Clone()), entry.delay});
    return copy.Release();
}

void VRSActionList::Append(uint32_t delay, VRSObjectAction* action) {
    std::unique_ptr<VRSObjectAction> owned(action);
    entries.push_back({std::move(owned), delay});
}

void VRSActionList::SetDelay(int32_t index, uint32_t delay) {
    if (index >= 0 && index < GetCount())
        entries[index].delay = delay;
}

void VRSActionList::Bind(const VRSPageInstance& instance) {
    for (ActionListData& entry : entries)
        entry.action->Bind(instance);
}

void VRSActionList::Post(const VRSEventCondition* condition) const {
    VRSApp* app = VRSGetApp();
    if (!app)
        return;
    for (const ActionListData& entry : entries) {
        KTAutoPtr<VRSObjectAction> action(entry.action->Clone());
        KTAutoPtr<VRSEventCondition> ownCondition(condition ? condition->Clone() : nullptr);
        app->PostAction(entry.delay, action.Release(), ownCondition.Release());
    }
}

const VRSActionList::ActionListData* VRSActionList::GetAt(int32_t index) const {
    return index >= 0 && index < GetCount() ? &entries[index] : nullptr;
}
