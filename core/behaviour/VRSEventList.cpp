#include "core/behaviour/VRSEventList.h"

#include <memory>
#include <vector>

#include "core/behaviour/VRSActionList.h"
#include "core/behaviour/VRSEvent.h"
#include "core/tree/VRSClassRegistry.h"
#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSEventList::~VRSEventList() {
    DeleteEvents();
}

void VRSEventList::Read(VRSCompiledFile& file) {
    DeleteEvents();
    std::vector<std::unique_ptr<VRSEvent>> events;
    ReadOptional([&] {
        VRSFolderScope folder(file);
        folder.Open(VRSObjectCode(), VRSNextEntryKeyLength, false, true);
        VRSObjectCode key;
        for (bool more = ReadFirstKey(file, key, VRSRecordKeyLength); more;
             more = ReadNextKey(file, key, VRSRecordKeyLength)) {
            if (key.IsNone())
                continue;
            std::unique_ptr<VRSCodedObject> made(VRSClassRegistry::Instance().Create(key.GetClassCode(), key.instance));
            auto* record = dynamic_cast<VRSFileDataObject*>(made.get());
            if (!record)
                continue;
            record->Read(file);
            if (auto* event = dynamic_cast<VRSEvent*>(record)) {
                made.release();
                events.emplace_back(event);
            }
        }
    });
    TakeInOrder(events);
}

void VRSEventList::CopyFrom(const VRSEventList& other) {
    if (&other == this)
        return;
    DeleteEvents();
    std::vector<std::unique_ptr<VRSEvent>> clones;
    other.ForEach([&](VRSEvent* event) { clones.emplace_back(event->Clone()); });
    TakeInOrder(clones);
}

void VRSEventList::BindActions(const VRSPageInstance& instance) {
    ForEach([&](VRSEvent* event) {
        if (VRSActionList* actions = event->GetActionList())
            actions->Bind(instance);
    });
}

VRSEvent* VRSEventList::GetEvent(int32_t index) const {
    VRSEvent* event = nullptr;
    return GetAt(event, index) ? event : nullptr;
}

void VRSEventList::DeleteEvents() {
    ForEach([](VRSEvent* event) { delete event; });
    RemoveAll();
}

void VRSEventList::TakeInOrder(std::vector<std::unique_ptr<VRSEvent>>& events) {
    for (std::unique_ptr<VRSEvent>& event : events)
        Append(event.release());
}
