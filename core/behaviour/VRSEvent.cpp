#include "core/behaviour/VRSEvent.h"

#include "core/behaviour/VRSActionList.h"
#include "core/behaviour/VRSEventCondition.h"
#include "core/behaviour/VRSObjectAction.h"
#include "core/tree/VRSClassRegistry.h"
#include "core/tree/VRSKeyedChildReader.h"
#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSEvent::VRSEvent() : VRSFileDataObject(ClassCode, 0) {}

VRSEvent::VRSEvent(const VRSEvent& other)
    : VRSFileDataObject(other),
      actions(other.actions ? other.actions->Clone() : nullptr),
      condition(other.condition ? other.condition->Clone() : nullptr) {}

VRSEvent::~VRSEvent() = default;

void VRSEvent::Read(VRSCompiledFile& file) {
    actions.Reset();
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSRecordKeyLength, false, true);

    int32_t actionsRead = 0;
    VRSKeyedChildReader reader(file, VRSKeyedChildReader::Kind::Records);
    reader.ReadAll<VRSFileDataObject>([&](VRSFileDataObject* record) { Keep(record, actionsRead); });

    for (int32_t i = 0; i < actionsRead; ++i) {
        uint32_t delay = 0;
        if (!ReadOptional([&] { ReadField(file, delay); }))
            break;
        actions->SetDelay(i, delay);
    }
}

VRSActionList* VRSEvent::CreateActionList() {
    actions.Reset(new VRSActionList());
    return actions.Get();
}

VRSEvent* VRSEvent::Clone() const {
    return new VRSEvent(*this);
}

void VRSEvent::Fire() {
    if (actions)
        actions->Post(condition.Get());
}

void VRSEvent::Keep(VRSFileDataObject* record, int32_t& actionsRead) {
    KTAutoPtr<VRSFileDataObject> owned(record);
    if (auto* action = dynamic_cast<VRSObjectAction*>(record)) {
        VRSActionList* list = actions ? actions.Get() : CreateActionList();
        list->Append(0, action);
        owned.Release();
        ++actionsRead;
    } else if (auto* stored = dynamic_cast<VRSEventCondition*>(record); stored && !condition) {
        condition.Reset(stored);
        owned.Release();
    }
}
