#include "foundation/VRSRandom.h"

#include <cstdlib>

#include <windows.h>
#include <mmsystem.h>

namespace {

uint32_t MultimediaClock() {
    return timeGetTime();
}

VRSRandom::SeedClock seedClock = MultimediaClock;

} // namespace

void VRSRandom::Seed(uint32_t seed) {
    std::srand(seed);
}

void VRSRandom::SeedFromClock() {
    Seed(seedClock());
}

int32_t VRSRandom::Next() {
    // The Windows run time's rand() already stops at 32767; the mask keeps
    // that range on a run time with a larger RAND_MAX.
    return std::rand() & MaxValue;
}

void VRSRandom::SetSeedClock(SeedClock clock) {
    seedClock = clock ? clock : MultimediaClock;
}
