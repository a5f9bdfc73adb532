#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/tree/VRSClassRegistry.h"
#include "foundation/KTList.h"
#include "foundation/KTListCursor.h"

class VRSCompiledFile;
class VRSEventList;
class VRSTrigger;

// The event map of a property record: pairs {stored trigger, index of an
// event of the record's event list}, in stored order. An object fires a
// trigger by running the event of every entry whose trigger matches it, in
// map order. The map owns its triggers.
//
// Stored form: a sub-record, the next entry of the record's folder, holding
// the triggers as child records keyed by their class codes, in order, and a
// data block of one i16 event index per stored trigger, in the same order.
class VRSEventMap {
public:
    struct Entry {
        VRSTrigger* trigger;
        int16_t eventIndex; // -1: none
    };

    VRSEventMap() = default;
    ~VRSEventMap();
    VRSEventMap(const VRSEventMap&) = delete;
    VRSEventMap& operator=(const VRSEventMap&) = delete;

    // Replaces the entries with the stored ones. A trigger that cannot be
    // made, read or validated is dropped with its index; an index the data
    // block lacks stays -1. Returns the number of triggers dropped for
    // failing to read or validate (skipped records).
    int32_t Read(VRSCompiledFile& file, VRSClassRegistry& registry = VRSClassRegistry::Instance());
    // Replaces the entries with clones of the other map's.
    void CopyFrom(const VRSEventMap& other);
    // The event index of the n-th entry (from 0) that names an event (an
    // index other than -1) and whose trigger matches; -1 when fewer match.
    int16_t FindMatch(const VRSTrigger& trigger, int32_t n) const;
    // Fires the event of `events` that every matching entry names, in map
    // order; an event named by two matching entries fires twice.
    void Fire(const VRSTrigger& trigger, const VRSEventList& events) const;

    int32_t GetCount() const { return entries.GetCount(); }

private:
    void DeleteEntries();
    // Appends an entry {trigger, index} for every trigger that is not null,
    // in their order, and takes the triggers over.
    void TakeInOrder(std::vector<std::unique_ptr<VRSTrigger>>& triggers, const std::vector<int16_t>& indexes);
    // Calls visit(entry) in map order while it answers true.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        KTListCursor<KTList<Entry>> walk(entries);
        Entry entry{};
        for (bool more = walk.First(entry); more && visit(entry); more = walk.Next(entry)) {
        }
    }

    // Walked through its cursor, which a const walk claims too.
    mutable KTList<Entry> entries;
};
