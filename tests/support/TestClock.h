#pragma once
// TestClock: a clock the test sets, in place of the system's for its lifetime.
//
//   TestClock clock(1000);
//   clock.Advance(55);        // VRSClock::Read() now gives 1055
//   clock.SetReadStep(10);    // each read from now on gives the time, then moves it 10 ms on
//                             // (for loops that spin on the clock)
#include <cstdint>

#include "core/app/VRSClock.h"

class TestClock : public VRSClock {
public:
    explicit TestClock(uint32_t now = 0) : now(now) { VRSClock::Install(this); }
    ~TestClock() override { VRSClock::Install(nullptr); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    uint32_t Now() override {
        const uint32_t time = now;
        now += readStep;
        return time;
    }
    void Set(uint32_t time) { now = time; }
    void Advance(uint32_t milliseconds) { now += milliseconds; }
    // 0, the default, keeps the clock still between the test's own moves.
    void SetReadStep(uint32_t milliseconds) { readStep = milliseconds; }

private:
    uint32_t now;
    uint32_t readStep = 0;
};
