#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/behaviour/VRSObjectAction.h"

class VRSEventCondition;
class VRSPageInstance;

// The actions of an event, in stored order, each with its own delay in
// milliseconds. The list owns its actions; posting hands the event queue a
// clone of each, so the list can be posted again while earlier clones wait.
class VRSActionList {
public:
    struct ActionListData {
        std::unique_ptr<VRSObjectAction> action;
        uint32_t delay;
    };

    VRSActionList() = default;
    VRSActionList(const VRSActionList&) = delete;
    VRSActionList& operator=(const VRSActionList&) = delete;
    virtual ~VRSActionList();

    // A new list with a clone of every action and the same delays.
    virtual VRSActionList* Clone() const;

    // Takes the action, at the end.
    void Append(uint32_t delay, VRSObjectAction* action);
    // Nothing for an index outside the list.
    void SetDelay(int32_t index, uint32_t delay);
    // Binds every action to the page instance, in order.
    void Bind(const VRSPageInstance& instance);
    // Posts a clone of every action, in order, with its delay as stored (bit 0
    // included: an odd delay makes a group of its own) and its own clone of
    // the condition when there is one.
    void Post(const VRSEventCondition* condition) const;

    int32_t GetCount() const { return static_cast<int32_t>(entries.size()); }
    // Null outside the list.
    const ActionListData* GetAt(int32_t index) const;

private:
    std::vector<ActionListData> entries;
};
