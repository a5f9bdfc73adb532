/*
 * Keeps the delayed actions in a sorted list, so that a look at the front entry tells whether
 * anything is due. Post takes ownership, PopDue passes it to the caller, and RemoveFor ends it by
 * erasing entries.
 */
#include "core/app/VRSEventQ.h"

#include "core/app/VRSClock.h"
#include "core/state/VRSScoreManager.h"

void VRSEventQ::Post(uint32_t due, VRSObjectAction* action, VRSEventCondition* condition) {
    // The guards own both objects until the entry exists, so a failed allocation in emplace
    // deletes them instead of leaking.
    KTAutoPtr<VRSObjectAction> ownedAction(action);
    KTAutoPtr<VRSEventCondition> ownedCondition(condition);
    auto at = entries.begin();
    // Equal times are stepped over: posting 20 into 10, 20, 30 puts it after the old 20 and before
    // 30.
    while (at != entries.end() && VRSClock::NotAfter(at->due, due))
        ++at;
    entries.emplace(at, ownedAction.Get(), due, ownedCondition.Get());
    ownedAction.Release();
    ownedCondition.Release();
}

bool VRSEventQ::PopDue(uint32_t now, KTAutoPtr<VRSObjectAction>& action, KTAutoPtr<VRSEventCondition>& condition,
                       uint32_t& due) {
    if (entries.empty() || VRSClock::IsAfter(entries.front().due, now))
        return false;
    Entry& first = entries.front();
    action.Reset(first.action.Release());
    condition.Reset(first.condition.Release());
    due = first.due;
    entries.pop_front();
    return true;
}

bool VRSEventQ::RemoveFor(const VRSObjectCode& viewCode, const VRSObjectCode& pageCode) {
    for (auto at = entries.begin(); at != entries.end();) {
        const VRSObjectAction& action = *at->action;
        const bool drop = action.GetViewCode() == viewCode && action.GetPageCode() == pageCode &&
                          action.GetReceiverCode() != VRSObjectCode(0, 0, VRSScoreManager::ReceiverInstance);
        at = drop ? entries.erase(at) : std::next(at);
    }
    return true;
}
