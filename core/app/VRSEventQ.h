#pragma once
#include <cstdint>
#include <list>

#include "core/behaviour/VRSEventCondition.h"
#include "core/behaviour/VRSObjectAction.h"
#include "foundation/KTAutoPtr.h"
#include "foundation/VRSObjectCode.h"

// The delayed actions, each with its due time on the multimedia clock and an
// optional condition, in due order and first in first out among equal due
// times. The queue owns what it holds. Due times are ordered by their signed
// difference, so the order holds across the wrap of the clock.
//
// PopDue hands out one entry per call: a delivery that runs a nested message
// loop, whose ticks drain the queue again, never sees an entry twice.
class VRSEventQ {
public:
    VRSEventQ() = default;
    VRSEventQ(const VRSEventQ&) = delete;
    VRSEventQ& operator=(const VRSEventQ&) = delete;

    // Takes the action and the condition (null: none); the entry goes after
    // every entry not due later.
    void Post(uint32_t due, VRSObjectAction* action, VRSEventCondition* condition);
    // Hands out the first entry when it is due by `now`; false, and nothing
    // changed, when the queue is empty or the first entry is due later.
    bool PopDue(uint32_t now, KTAutoPtr<VRSObjectAction>& action, KTAutoPtr<VRSEventCondition>& condition,
                uint32_t& due);
    // Deletes the entries whose action comes from that view and page, except
    // those addressed to the score manager {0,0,4}: a score or a stored
    // answer still counts after its page is left. True.
    bool RemoveFor(const VRSObjectCode& viewCode, const VRSObjectCode& pageCode);

    int32_t GetCount() const { return static_cast<int32_t>(entries.size()); }

private:
    struct Entry {
        Entry(VRSObjectAction* action, uint32_t due, VRSEventCondition* condition)
            : action(action), due(due), condition(condition) {}
        KTAutoPtr<VRSObjectAction> action;
        uint32_t due;
        KTAutoPtr<VRSEventCondition> condition;
    };

    std::list<Entry> entries;
};
