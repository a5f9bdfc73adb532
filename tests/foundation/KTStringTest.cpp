#include <gtest/gtest.h>

#include "foundation/KTString.h"

TEST(KTString, AssignStopsAtEmbeddedNul) {
    KTString s;
    s.Assign("ab\0cd", 5);
    EXPECT_EQ(s.GetLength(), 2);
    EXPECT_STREQ(s.GetText(), "ab");
}
