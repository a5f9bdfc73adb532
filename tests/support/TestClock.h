#pragma once
// TestClock: a clock the test sets, in place of the system's for its lifetime.
//
//   TestClock clock(1000);
//   clock.Advance(55);        // VRSClock::Read() now gives 1055
#include <cstdint>

#include "core/app/VRSClock.h"

class TestClock : public VRSClock {
public:
    explicit TestClock(uint32_t now = 0) : now(now) { VRSClock::Install(this); }
    ~TestClock() override { VRSClock::Install(nullptr); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    uint32_t Now() override { return now; }
    void Set(uint32_t time) { now = time; }
    void Advance(uint32_t milliseconds) { now += milliseconds; }

private:
    uint32_t now;
};
