#pragma once
// ScopedSeedClock: a seed clock the test gives in place of the multimedia
// clock, which it puts back when it ends, also when a failed assertion
// leaves the test early, so that no later test is seeded by it.
//
//   ScopedSeedClock seeds(GivenSeed);   // every new shuffle is seeded with GivenSeed()
#include "foundation/VRSRandom.h"

class ScopedSeedClock {
public:
    explicit ScopedSeedClock(VRSRandom::SeedClock clock) { VRSRandom::SetSeedClock(clock); }
    ~ScopedSeedClock() { VRSRandom::SetSeedClock(nullptr); }
    ScopedSeedClock(const ScopedSeedClock&) = delete;
    ScopedSeedClock& operator=(const ScopedSeedClock&) = delete;
};
