#include "core/app/VRSUpdateController.h"

#include <algorithm>

#include "core/app/VRSClock.h"
#include "core/app/VRSUpdateTarget.h"
#include "foundation/VRSException.h"

VRSUpdateController::~VRSUpdateController() {
    for (const std::unique_ptr<Entry>& entry : entries)
        if (entry->target)
            entry->target->controller = nullptr;
}

bool VRSUpdateController::IsDue(uint32_t due, uint32_t now) {
    return due == DueNow || (due != NotDue && VRSClock::NotAfter(due, now));
}

bool VRSUpdateController::IsDueBy(uint32_t time) const { return IsDue(earliestDue, time); }

VRSUpdateController::Entry* VRSUpdateController::FindLive(const VRSUpdateTarget& target) {
    for (const std::unique_ptr<Entry>& entry : entries)
        if (entry->target == &target)
            return entry.get();
    return nullptr;
}

void VRSUpdateController::Add(VRSUpdateTarget& target, uint32_t due, int16_t priority) {
    priority = std::clamp<int16_t>(priority, 0, HighestPriority);
    if (Entry* entry = FindLive(target)) {
        entry->due = due;
        entry->priority = priority;
    } else {
        entries.push_back(std::make_unique<Entry>(Entry{&target, due, priority}));
    }
    usedPriorities[priority] = true;
    NoteDue(due);
}

void VRSUpdateController::Remove(VRSUpdateTarget& target) {
    Entry* entry = FindLive(target);
    if (!entry)
        return;
    entry->target = nullptr;
    if (!DefersRemovals())
        DropRemoved();
}

// Entries are walked by index: targets added during an update are appended
// and reached in the same run when their priority comes, and nothing is
// erased before the outermost run ends.
void VRSUpdateController::Run() {
    ++runDepth;
    earliestDue = NotDue;
    for (int16_t priority = HighestPriority; priority >= LowestPriority; --priority)
        if (usedPriorities[priority])
            RunPriority(priority);
    --runDepth;
    hasRun = true;
    if (!DefersRemovals())
        DropRemoved();
}

void VRSUpdateController::RunPriority(int16_t priority) {
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& entry = *entries[i];
        if (entry.priority != priority)
            continue;
        if (entry.target && IsDue(entry.due, VRSClock::Read()))
            RunEntry(entry);
        if (entry.target)
            NoteDue(entry.due);
    }
}

// The target sleeps unless its update asks for a next time. A target that
// throws loses this registration; it may be gone by then, and another target
// may have been made at its address, so the entry itself is marked.
void VRSUpdateController::RunEntry(Entry& entry) {
    VRSUpdateTarget& target = *entry.target;
    entry.due = NotDue;
    if (!VRSRunSwallowing([&] { target.OnUpdate(entry.due); }))
        entry.target = nullptr;
}

// A registration keeps the earliest due time: NotDue is later than every
// time, DueNow earlier, and the others are ordered by signed difference.
void VRSUpdateController::NoteDue(uint32_t due) {
    if (due == NotDue || earliestDue == DueNow)
        return;
    if (due == DueNow || earliestDue == NotDue || VRSClock::IsAfter(earliestDue, due))
        earliestDue = due;
}

void VRSUpdateController::DropRemoved() {
    std::erase_if(entries, [](const std::unique_ptr<Entry>& entry) { return !entry->target; });
}
