#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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

namespace {

std::string Letters(size_t count, char letter) { return std::string(count, letter); }

struct ReuseCase {
    size_t dropped;
    size_t made;
    bool reused;
};

// The buffer of a string just dropped serves the next string when that one
// needs at least half of it; a much shorter or a longer string gets its own.
const ReuseCase ReuseCases[] = {
    {100, 100, true},
    {100, 60, true},
    {100, 20, false},
    {100, 101, false},
};

} // namespace

TEST(KTString, TheNextStringTakesADroppedBufferOnlyOfAFittingSize) {
    for (const ReuseCase& c : ReuseCases) {
        SCOPED_TRACE(std::to_string(c.dropped) + " then " + std::to_string(c.made));
        const char* droppedBuffer = nullptr;
        {
            KTString dropped(Letters(c.dropped, 'a').c_str());
            droppedBuffer = dropped.GetText();
        }
        const std::string expected = Letters(c.made, 'b');
        KTString made(expected.c_str());
        EXPECT_EQ(made.GetText() == droppedBuffer, c.reused);
        EXPECT_STREQ(made.GetText(), expected.c_str());
        EXPECT_EQ(made.GetLength(), int32_t(c.made));
    }
}

// Strings made from the buffers of dropped ones each hold their own text,
// however many were dropped before them and whatever they held.
TEST(KTString, StringsMadeFromDroppedBuffersOwnThemAlone) {
    std::vector<KTString> strings;
    strings.reserve(40);
    for (size_t i = 0; i < 20; ++i)
        strings.emplace_back(Letters(40 + i, 'x').c_str());
    strings.clear();
    for (size_t i = 0; i < 40; ++i) {
        KTString made;
        made.Assign(Letters(30 + i % 20, char('a' + i % 26)).c_str(), int32_t(30 + i % 20));
        made += "!";
        strings.push_back(std::move(made));
    }
    for (size_t i = 0; i < strings.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(strings[i].GetText(), (Letters(30 + i % 20, char('a' + i % 26)) + "!").c_str());
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(strings[i].GetText(), strings[j].GetText());
    }
}

// Strings made and dropped on two threads at once each keep their own text:
// a thread that finds the dropped buffers in use goes to the heap.
TEST(KTString, StringsOfTwoThreadsAtOnceKeepTheirTexts) {
    std::atomic<int> wrong{0};
    auto churn = [&wrong](const char* text) {
        for (int i = 0; i < 100000; ++i) {
            KTString first(text);
            KTString second(first);
            if (std::strcmp(second.GetText(), text) != 0)
                ++wrong;
        }
    };
    std::thread other(churn, "made on the other thread");
    churn("made here");
    other.join();
    EXPECT_EQ(wrong.load(), 0);
}
