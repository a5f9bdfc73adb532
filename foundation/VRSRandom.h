#pragma once
#include <cstdint>

// The one random generator of the process, with values 0 to 32767. Shuffled
// sequences, the random transitions and the dithered gradients all draw from
// this one stream. It is the C run time's generator, so code that calls rand()
// shares it too, and it is seeded only when a shuffled sequence starts a new
// pass: until then every run draws the same values.
class VRSRandom {
public:
    static constexpr int32_t MaxValue = 32767;
    // Milliseconds of a clock; the seed of each new shuffle.
    using SeedClock = uint32_t (*)();

    static void Seed(uint32_t seed);
    // Seeds with the milliseconds of the seed clock.
    static void SeedFromClock();
    // The next value of the stream, 0 to MaxValue.
    static int32_t Next();

    // Replaces the multimedia clock as the seed source, so tests can give
    // every shuffle a seed of their choosing; null puts the multimedia clock back.
    static void SetSeedClock(SeedClock clock);
};
