#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class VRSUpdateTarget;

// Runs everything that moves by itself: each update target registered here is
// called when its due time has come, highest priority first, and writes its
// next due time back. The main loop runs the controller while its earliest
// due time is near; there is no Windows timer behind it.
//
// Two due times are states rather than times on the clock: NotDue (the
// target sleeps until it is scheduled again) and DueNow (at the next run,
// whatever the clock reads). Every other due time is compared with the clock
// by signed difference, so it holds across the clock's wrap.
//
// Removal is safe from inside a run, and from runs nested through message
// loops: a removed target's registration is only marked, and the outermost
// run drops it at its end. A new target at the address of a removed one is a
// registration of its own and is not caught by that removal.
class VRSUpdateController {
public:
    static constexpr uint32_t NotDue = 0xFFFFFFFF;
    static constexpr uint32_t DueNow = 0;
    static constexpr int16_t LowestPriority = 1;
    static constexpr int16_t HighestPriority = 10;

    VRSUpdateController() = default;
    // The targets still registered are told that they no longer are.
    ~VRSUpdateController();
    VRSUpdateController(const VRSUpdateController&) = delete;
    VRSUpdateController& operator=(const VRSUpdateController&) = delete;

    // Registers the target, or changes its registration: its due time and
    // priority (0, never run, to 10; others are clamped to that range).
    void Add(VRSUpdateTarget& target, uint32_t due, int16_t priority);
    // Ends the target's registration; from inside a run, and until the first
    // run has ended, the target is not called again and its registration goes
    // when the run ends.
    void Remove(VRSUpdateTarget& target);
    // Calls every target that is due, from priority 10 down to 1. A target
    // that throws is removed and the run goes on with the next one.
    void Run();

    // True when the earliest due time is not after `time`.
    bool IsDueBy(uint32_t time) const;
    // True when a due time is not after `now`.
    static bool IsDue(uint32_t due, uint32_t now);

private:
    struct Entry {
        // Null once the registration has been removed and waits to be dropped.
        VRSUpdateTarget* target;
        uint32_t due;
        int16_t priority;
    };

    Entry* FindLive(const VRSUpdateTarget& target);
    void RunPriority(int16_t priority);
    void RunEntry(Entry& entry);
    void NoteDue(uint32_t due);
    void DropRemoved();
    bool DefersRemovals() const { return runDepth > 0 || !hasRun; }

    uint32_t earliestDue = NotDue;
    // Owned one by one, so that a target writes its next due time into an
    // entry that stays put while others are added during its update.
    std::vector<std::unique_ptr<Entry>> entries;
    // Runs under way, counting those nested through message loops.
    int32_t runDepth = 0;
    // Until the first run has ended, removals wait for it like removals
    // during a run.
    bool hasRun = false;
    bool usedPriorities[HighestPriority + 1] = {};
};
