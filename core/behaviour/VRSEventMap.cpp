#include "core/behaviour/VRSEventMap.h"

#include <memory>
#include <vector>

#include "core/behaviour/VRSEvent.h"
#include "core/behaviour/VRSEventList.h"
#include "core/behaviour/VRSTrigger.h"
#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

// The stored trigger made from a key, read and validated; null when it was
// dropped. `failed` tells a trigger that failed to read or validate from one
// that could not be made.
std::unique_ptr<VRSTrigger> ReadTrigger(VRSCompiledFile& file, VRSClassRegistry& registry, const VRSObjectCode& key,
                                        bool& failed) {
    failed = false;
    std::unique_ptr<VRSCodedObject> made(registry.Create(key.GetClassCode(), key.instance));
    auto* trigger = dynamic_cast<VRSTrigger*>(made.get());
    if (!trigger)
        return nullptr;
    try {
        trigger->Read(file);
        failed = !trigger->Validate();
    } catch (const VRSFileNonFatalException&) {
        failed = true;
    }
    if (failed)
        return nullptr;
    made.release();
    return std::unique_ptr<VRSTrigger>(trigger);
}

} // namespace

VRSEventMap::~VRSEventMap() {
    DeleteEntries();
}

int32_t VRSEventMap::Read(VRSCompiledFile& file, VRSClassRegistry& registry) {
    DeleteEntries();
    VRSFolderScope folder(file);
    folder.Open(VRSObjectCode(), VRSNextEntryKeyLength, false, true);

    // One place per stored trigger, null where it was dropped: the data block
    // holds an index for each stored trigger, kept or not.
    std::vector<std::unique_ptr<VRSTrigger>> stored;
    int32_t skipped = 0;
    VRSObjectCode key;
    for (bool more = ReadFirstKey(file, key, VRSRecordKeyLength); more;
         more = ReadNextKey(file, key, VRSRecordKeyLength)) {
        if (key.IsNone())
            continue;
        bool failed = false;
        stored.push_back(ReadTrigger(file, registry, key, failed));
        skipped += failed ? 1 : 0;
    }

    std::vector<int16_t> indexes(stored.size(), -1);
    for (int16_t& index : indexes) {
        if (!ReadOptional([&] { ReadInt16(file, index); }))
            break;
    }
    TakeInOrder(stored, indexes);
    return skipped;
}

void VRSEventMap::CopyFrom(const VRSEventMap& other) {
    if (&other == this)
        return;
    DeleteEntries();
    std::vector<std::unique_ptr<VRSTrigger>> clones;
    std::vector<int16_t> indexes;
    other.ForEach([&](const Entry& entry) {
        clones.emplace_back(entry.trigger->Clone());
        indexes.push_back(entry.eventIndex);
        return true;
    });
    TakeInOrder(clones, indexes);
}

// An entry without an event (-1, stored or missing) is passed over: it fires
// nothing, and answering its -1 would end the caller's search there and
// silence the matching entries after it.
int16_t VRSEventMap::FindMatch(const VRSTrigger& trigger, int32_t n) const {
    int16_t found = -1;
    ForEach([&](const Entry& entry) {
        if (entry.eventIndex != -1 && entry.trigger->Matches(trigger) && n-- == 0)
            found = entry.eventIndex;
        return found == -1;
    });
    return found;
}

void VRSEventMap::Fire(const VRSTrigger& trigger, const VRSEventList& events) const {
    for (int32_t k = 0;; ++k) {
        const int16_t index = FindMatch(trigger, k);
        if (index == -1)
            return;
        // Indexes come from the file: any that names no event, negative ones
        // included, fires nothing.
        if (VRSEvent* event = events.GetEvent(index))
            event->Fire();
    }
}

void VRSEventMap::DeleteEntries() {
    ForEach([](const Entry& entry) {
        delete entry.trigger;
        return true;
    });
    entries.RemoveAll();
}

void VRSEventMap::TakeInOrder(std::vector<std::unique_ptr<VRSTrigger>>& triggers, const std::vector<int16_t>& indexes) {
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i])
            entries.Append(Entry{triggers[i].release(), indexes[i]});
}
