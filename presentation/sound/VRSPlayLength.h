#pragma once
#include <algorithm>
#include <cstdint>

// The length of a play that repeats `loops` more times, in ms, as the sound
// channels answer it: -1 for endless repetition (loops -1), else the
// length of one play (never below 0) times the plays, at most the largest
// 32-bit signed value.
inline int32_t VRSPlayLength(int64_t once, int32_t loops) {
    if (loops == -1)
        return -1;
    const int64_t total = std::max<int64_t>(once, 0) * (int64_t(std::max(loops, 0)) + 1);
    return int32_t(std::min<int64_t>(total, 0x7FFFFFFF));
}
