#include <gtest/gtest.h>

#include <cstring>

#include "foundation/KTString.h"

TEST(KTString, AssignStopsAtEmbeddedNul) {
    KTString s;
    s.Assign("ab\0cd", 5);
    EXPECT_EQ(s.GetLength(), 2);
    EXPECT_STREQ(s.GetText(), "ab");
}

TEST(KTString, AssignOfNothingIsEmpty) {
    KTString s("x");
    s.Assign("abc", 0);
    EXPECT_EQ(s.GetText(), nullptr);
    s = "y";
    s.Assign("abc", -4);
    EXPECT_EQ(s.GetLength(), 0);
}

TEST(KTString, EmptyFormsCompareEqual) {
    KTString cleared;            // no buffer
    KTString fromEmptyText("");  // a one-byte buffer
    ASSERT_NE(fromEmptyText.GetText(), nullptr);
    EXPECT_TRUE(cleared == fromEmptyText);
    EXPECT_FALSE(cleared != fromEmptyText);
    EXPECT_TRUE(cleared == "");
    EXPECT_TRUE(cleared == static_cast<const char*>(nullptr));
    EXPECT_TRUE(fromEmptyText == "");
}

TEST(KTString, EmptyAndOneCharacterDiffer) {
    KTString empty, one("a");
    EXPECT_FALSE(empty == one);
    EXPECT_FALSE(one == empty);
    EXPECT_FALSE(empty == "a");
    EXPECT_FALSE(one == "");
    EXPECT_TRUE(one == "a");
    EXPECT_FALSE(one == "A");  // always case-sensitive
}

TEST(KTString, CompareWithStringLooksAtLengthAndBytes) {
    EXPECT_TRUE(KTString("abc") == KTString("abc"));
    EXPECT_FALSE(KTString("abc") == KTString("abd"));
    EXPECT_FALSE(KTString("ab") == KTString("abc"));
}

TEST(KTString, SelfAssignmentKeepsText) {
    KTString s("hello");
    KTString& same = s;
    s = same;
    EXPECT_STREQ(s.GetText(), "hello");
    s = s.GetText();
    EXPECT_STREQ(s.GetText(), "hello");
    s = s.GetText() + 2;  // a part of its own text
    EXPECT_STREQ(s.GetText(), "llo");
    EXPECT_EQ(s.GetLength(), 3);
}

TEST(KTString, CopiesOwnTheirBuffer) {
    KTString a("abc");
    KTString b(a);
    ASSERT_NE(a.GetText(), b.GetText());
    b = "xyz";
    EXPECT_STREQ(a.GetText(), "abc");
}

TEST(KTString, AppendJoinsAndEmptyAppendChangesNothing) {
    KTString s("ab");
    s += KTString("cd");
    s += "e";
    EXPECT_STREQ(s.GetText(), "abcde");
    EXPECT_EQ(s.GetLength(), 5);
    s += "";
    s += KTString();
    s += static_cast<const char*>(nullptr);
    EXPECT_STREQ(s.GetText(), "abcde");

    KTString empty;
    empty += "x";
    EXPECT_STREQ(empty.GetText(), "x");
    s += s;  // appending itself
    EXPECT_STREQ(s.GetText(), "abcdeabcde");
}
