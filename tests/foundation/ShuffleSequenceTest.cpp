#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/VRSRandom.h"
#include "foundation/VRSShuffleSequence.h"
#include "tests/support/ScopedSeedClock.h"

namespace {

// Gives every shuffle a seed of its own: the multimedia clock would give all
// the shuffles of one millisecond the same seed, and so the same pass.
uint32_t SteppingSeeds() {
    static uint32_t now = 0;
    return now += 17;
}

// The entries of the current pass, read without moving the sequence's place
// for good: steps forward over one whole pass from position 0.
std::vector<int32_t> PassAt(VRSShuffleSequence& s) {
    std::vector<int32_t> pass;
    pass.push_back(s.Current());
    while (s.GetPosition() < s.GetCount() - 1)
        pass.push_back(s.Next());
    return pass;
}

bool IsPermutation(std::vector<int32_t> entries, int32_t n) {
    std::sort(entries.begin(), entries.end());
    for (int32_t i = 0; i < n; ++i)
        if (i >= static_cast<int32_t>(entries.size()) || entries[i] != i)
            return false;
    return static_cast<int32_t>(entries.size()) == n;
}

TEST(VRSShuffleSequence, NewSequenceIsEmptyAtPositionZero) {
    VRSShuffleSequence s;
    EXPECT_EQ(s.GetCount(), 0);
    EXPECT_EQ(s.GetPosition(), 0);
}

TEST(VRSShuffleSequence, EmptySequenceAnswersMinusOneWithoutMoving) {
    VRSShuffleSequence s;
    s.Shuffle();
    EXPECT_EQ(s.Next(), -1);
    EXPECT_EQ(s.Previous(), -1);
    EXPECT_EQ(s.Current(), -1);
    EXPECT_EQ(s.GetPosition(), 0);
    s.Resize(-4);
    EXPECT_EQ(s.GetCount(), 0);
    EXPECT_EQ(s.Next(), -1);
}

TEST(VRSShuffleSequence, OneEntryYieldsZeroForever) {
    VRSShuffleSequence s;
    s.Resize(1);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(s.Next(), 0);
        EXPECT_EQ(s.Previous(), 0);
        EXPECT_EQ(s.Current(), 0);
    }
}

TEST(VRSShuffleSequence, TwoEntriesKeepTheOrderZeroOneInEveryPass) {
    ScopedSeedClock clock(SteppingSeeds);
    VRSShuffleSequence s;
    s.Resize(2);
    for (int i = 0; i < 200; ++i) {
        const int32_t entry = i % 3 == 2 ? s.Previous() : s.Next();
        EXPECT_EQ(entry, s.GetPosition()) << "step " << i;
    }
}

TEST(VRSShuffleSequence, EveryPassIsAPermutation) {
    ScopedSeedClock clock(SteppingSeeds);
    VRSShuffleSequence s;
    s.Resize(7);
    std::vector<std::vector<int32_t>> passes;
    for (int pass = 0; pass < 30; ++pass) {
        passes.push_back(PassAt(s));
        ASSERT_TRUE(IsPermutation(passes.back(), 7)) << "pass " << pass;
        s.Next();  // wraps into a new pass
        ASSERT_EQ(s.GetPosition(), 0);
    }
    std::sort(passes.begin(), passes.end());
    EXPECT_GT(std::unique(passes.begin(), passes.end()) - passes.begin(), 10) << "wraps reshuffle";
}

TEST(VRSShuffleSequence, NoEntryTwiceInARowAcrossWraps) {
    ScopedSeedClock clock(SteppingSeeds);
    for (int32_t n : {3, 4, 5, 9}) {
        VRSShuffleSequence forward;
        forward.Resize(n);
        int32_t last = forward.Current();
        for (int i = 0; i < 40 * n; ++i) {
            const int32_t entry = forward.Next();
            ASSERT_NE(entry, last) << "forward, n " << n << ", step " << i;
            last = entry;
        }
        VRSShuffleSequence backward;
        backward.Resize(n);
        last = backward.Current();
        for (int i = 0; i < 40 * n; ++i) {
            const int32_t entry = backward.Previous();
            ASSERT_NE(entry, last) << "backward, n " << n << ", step " << i;
            last = entry;
        }
    }
}

TEST(VRSShuffleSequence, ResizeKeepsThePosition) {
    VRSShuffleSequence s;
    s.Resize(6);
    s.Next();
    s.Next();
    s.Resize(8);
    EXPECT_EQ(s.GetPosition(), 2);
    EXPECT_EQ(s.GetCount(), 8);
}

// A sequence that shrinks below its position must not step or read past its
// entries: the next step wraps (forward) or lands on the last entry (back).
TEST(VRSShuffleSequence, StepsAfterShrinkingStayInside) {
    struct Case {
        int32_t stepsBefore, newCount, positionAfterNext, positionAfterPrevious;
    };
    const Case cases[] = {
        {8, 3, 0, 2},  // far past the new end
        {3, 3, 0, 2},  // exactly at the new count
        {4, 3, 0, 2},  // one past it
        {2, 3, 0, 1},  // still inside: the ordinary steps
    };
    for (const Case& c : cases) {
        for (bool forward : {true, false}) {
            VRSShuffleSequence s;
            s.Resize(10);
            for (int32_t i = 0; i < c.stepsBefore; ++i)
                s.Next();
            s.Resize(c.newCount);
            const int32_t current = s.Current();
            EXPECT_TRUE(current >= 0 && current < c.newCount) << c.stepsBefore;
            const int32_t entry = forward ? s.Next() : s.Previous();
            EXPECT_TRUE(entry >= 0 && entry < c.newCount) << c.stepsBefore;
            EXPECT_EQ(s.GetPosition(), forward ? c.positionAfterNext : c.positionAfterPrevious) << c.stepsBefore;
        }
    }
}

TEST(VRSRandom, ValuesStayWithinFifteenBitsAndRepeatForASeed) {
    VRSRandom::Seed(12345);
    std::vector<int32_t> first;
    for (int i = 0; i < 5000; ++i) {
        const int32_t value = VRSRandom::Next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, VRSRandom::MaxValue);
        first.push_back(value);
    }
    VRSRandom::Seed(12345);
    for (int32_t value : first)
        ASSERT_EQ(VRSRandom::Next(), value);
}

// Counts its reads: a shuffle that reads it once its test has given it up
// would be seeded by that test's clock.
int32_t countedReads = 0;
uint32_t CountedSeeds() { return uint32_t(++countedReads); }

void FailWhileSeededByTheCountedClock() {
    ScopedSeedClock clock(CountedSeeds);
    ASSERT_TRUE(false) << "an assertion ends the test early";
}

TEST(VRSShuffleSequence, ATestsSeedClockIsGivenUpWhenAnAssertionEndsTheTestEarly) {
    EXPECT_FATAL_FAILURE(FailWhileSeededByTheCountedClock(), "ends the test early");
    countedReads = 0;
    VRSShuffleSequence s;
    s.Resize(3);
    EXPECT_EQ(countedReads, 0) << "the multimedia clock seeds the shuffle";
}

} // namespace
