#pragma once
#include <cstdint>

// The multimedia clock: milliseconds since the system started, wrapping every
// 49.7 days. Everything that reads the time reads it here, so that tests can
// put a clock of their own in its place.
//
// Times on this clock are compared by their signed difference, never by plain
// unsigned order: a time just before the wrap is earlier than one just after.
class VRSClock {
public:
    virtual ~VRSClock() = default;
    virtual uint32_t Now() = 0;

    // The time on the clock in use.
    static uint32_t Read();
    // Puts a clock in place of the system's; null puts the system's back.
    // The caller keeps ownership.
    static void Install(VRSClock* clock);

    // True when time `a` is not after time `b`.
    static constexpr bool NotAfter(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) <= 0; }
    // True when time `a` is after time `b`.
    static constexpr bool IsAfter(uint32_t a, uint32_t b) { return !NotAfter(a, b); }
};
