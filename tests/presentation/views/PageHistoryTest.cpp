/*
 * Checks the page history as a cursor over at most twenty entries: Push returns the new entry's
 * zero-based index, while Back and Forward step the cursor and hand out the page it lands on, or
 * return false at either end.
 */
#include <gtest/gtest.h>

#include "presentation/views/VRSPageHistory.h"

namespace {

VRSObjectCode Page(int32_t n) { return VRSObjectCode(0, 4, n); }

TEST(PageHistory, EmptyHistoryHasNoBackNorForward) {
    VRSPageHistory history;
    VRSObjectCode code;
    EXPECT_FALSE(history.Back(code));
    EXPECT_FALSE(history.Forward(code));
}

TEST(PageHistory, BackFromTheFirstEntryFails) {
    VRSPageHistory history;
    EXPECT_EQ(history.Push(Page(1)), 0);
    VRSObjectCode code;
    EXPECT_FALSE(history.Back(code));
}

TEST(PageHistory, TwentyOnePushesKeepTheTwentyNewest) {
    VRSPageHistory history;
    for (int32_t n = 1; n <= 20; ++n)
        EXPECT_EQ(history.Push(Page(n)), n - 1);
    // Page 1 drops out to make room, so the newest index stays at 19 and Back can go no further
    // than page 2.
    EXPECT_EQ(history.Push(Page(21)), 19);
    VRSObjectCode code;
    for (int32_t n = 20; n >= 2; --n) {
        ASSERT_TRUE(history.Back(code));
        EXPECT_EQ(code, Page(n));
    }
    EXPECT_FALSE(history.Back(code));
}

TEST(PageHistory, ForwardRetracesBackUntilTheNewest) {
    VRSPageHistory history;
    for (int32_t n = 1; n <= 3; ++n)
        history.Push(Page(n));
    VRSObjectCode code;
    history.Back(code);
    history.Back(code);
    ASSERT_TRUE(history.Forward(code));
    EXPECT_EQ(code, Page(2));
    ASSERT_TRUE(history.Forward(code));
    EXPECT_EQ(code, Page(3));
    EXPECT_FALSE(history.Forward(code));
}

TEST(PageHistory, PushAfterBackDropsTheForwardEntries) {
    VRSPageHistory history;
    for (int32_t n = 1; n <= 3; ++n)
        history.Push(Page(n));
    VRSObjectCode code;
    history.Back(code);
    // Back left the cursor on page 2 at index 1, so page 9 takes index 2 in place of page 3.
    EXPECT_EQ(history.Push(Page(9)), 2);
    EXPECT_FALSE(history.Forward(code));
    ASSERT_TRUE(history.Back(code));
    EXPECT_EQ(code, Page(2));
}

} // namespace
