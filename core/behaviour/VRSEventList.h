#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/KTList.h"
#include "foundation/KTListCursor.h"

class VRSCompiledFile;
class VRSEvent;
class VRSPageInstance;

// The events of a property record, in stored order; the event map beside it
// names them by their index here. The list owns its events.
//
// Stored form: a sub-record, the next entry of the record's folder, holding
// the events as child records keyed by the event class code, in order, and
// no data of its own.
class VRSEventList : public KTList<VRSEvent*> {
public:
    VRSEventList() = default;
    ~VRSEventList() override;

    // Replaces the events with the stored ones. A sub-record cut short keeps
    // the events read before the cut; the rest of the list is lost.
    void Read(VRSCompiledFile& file);
    // Replaces the events with clones of the other list's.
    void CopyFrom(const VRSEventList& other);
    // Addresses the actions of every event to the showing of the objects in
    // that page instance.
    void BindActions(const VRSPageInstance& instance);

    // The event at a zero-based index; null outside the list.
    VRSEvent* GetEvent(int32_t index) const;

private:
    void DeleteEvents();
    // Appends the events in their order and takes them over.
    void TakeInOrder(std::vector<std::unique_ptr<VRSEvent>>& events);
    // Calls visit(event) for every event in order. The walk claims the
    // list's cursor, which changes no event, so const lists walk too.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        KTListCursor<KTList<VRSEvent*>> walk(const_cast<VRSEventList&>(*this));
        VRSEvent* event = nullptr;
        for (bool more = walk.First(event); more; more = walk.Next(event))
            visit(event);
    }
};
