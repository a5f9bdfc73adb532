#pragma once
#include <cstdint>
#include <vector>

// Hands out the indices 0 to n-1 in random order, pass after pass. A new pass
// is shuffled whenever a step wraps, and it never begins with the index that
// ended the pass before, in either direction, so no index comes twice in a
// row across the seam (for n of 2 or more).
class VRSShuffleSequence {
public:
    // Makes the entries 0 to n-1 and shuffles them; the position stays, so a
    // sequence that shrank wraps on its next step. A negative n is 0.
    void Resize(int32_t n);
    // A new random pass over the same entries; nothing for an empty sequence.
    void Shuffle();

    // Steps forward, wrapping to a new pass after the last entry, and answers
    // the entry there; -1 for an empty sequence.
    int32_t Next();
    // Steps back, wrapping to a new pass before the first entry, and answers
    // the entry there; -1 for an empty sequence.
    int32_t Previous();
    // The entry at the position (the last one while the position lies past a
    // sequence that shrank); -1 for an empty sequence.
    int32_t Current() const;

    int32_t GetCount() const { return static_cast<int32_t>(order.size()); }
    int32_t GetPosition() const { return position; }

private:
    std::vector<int32_t> order;
    int32_t position = 0;
};
