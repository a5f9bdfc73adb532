/*
 * Walks a permutation of 0 to n-1 in either direction and draws a new one when a step leaves an
 * end. Next and Previous move the position before they reshuffle, so the entry they answer already
 * belongs to the new pass. Shuffle itself leaves the position alone.
 */
#include "foundation/VRSShuffleSequence.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "foundation/VRSRandom.h"

void VRSShuffleSequence::Resize(int32_t n) {
    order.assign(static_cast<size_t>(std::max(n, 0)), 0);
    std::iota(order.begin(), order.end(), 0);
    Shuffle();
}

void VRSShuffleSequence::Shuffle() {
    const int32_t count = GetCount();
    if (count == 0)
        return;
    VRSRandom::SeedFromClock();
    // Read before the refill below overwrites them; the seam check at the end needs the old pass's
    // ends.
    const int32_t endedFirst = order.front();
    const int32_t endedLast = order.back();
    std::iota(order.begin(), order.end(), 0);
    // Fisher-Yates: each place swaps with itself or a later one, and the last has no choice left.
    for (int32_t i = 0; i < count - 1; ++i)
        std::swap(order[i], order[i + VRSRandom::Next() % (count - i)]);
    // A forward wrap shows the new first entry right after the old last one,
    // a backward wrap the new last entry right after the old first one.
    if (order.back() == endedFirst || order.front() == endedLast)
        std::swap(order.front(), order.back());
}

int32_t VRSShuffleSequence::Next() {
    if (order.empty())
        return -1;
    if (++position >= GetCount()) {
        position = 0;
        Shuffle();
    }
    return order[position];
}

int32_t VRSShuffleSequence::Previous() {
    if (order.empty())
        return -1;
    if (--position < 0) {
        position = GetCount() - 1;
        Shuffle();
    } else if (position >= GetCount()) {
        // After a shrink from 10 entries to 4, position 9 steps to 8 and is then pulled back to 3,
        // without a new pass.
        position = GetCount() - 1;
    }
    return order[position];
}

int32_t VRSShuffleSequence::Current() const {
    if (order.empty())
        return -1;
    return order[std::clamp(position, 0, GetCount() - 1)];
}
