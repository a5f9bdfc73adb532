#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "foundation/KTDoubleList.h"
#include "foundation/KTList.h"
#include "foundation/KTListCursor.h"
#include "foundation/KTString.h"

namespace {

template <class List>
std::vector<int> Forward(List& list) {
    std::vector<int> out;
    KTListCursor<List> walk(list);
    int v;
    for (bool ok = walk.First(v); ok; ok = walk.Next(v))
        out.push_back(v);
    return out;
}

template <class List>
std::vector<int> Backward(List& list) {
    std::vector<int> out;
    KTListCursor<List> walk(list);
    int v;
    for (bool ok = walk.Last(v); ok; ok = walk.Prev(v))
        out.push_back(v);
    return out;
}

using Ints = std::vector<int>;

} // namespace

TEST(KTList, AppendAddHeadAndGetAt) {
    KTList<int> list;
    list.Append(2);
    list.Append(3);
    list.AddHead(1);
    EXPECT_EQ(Forward(list), (Ints{1, 2, 3}));
    EXPECT_EQ(list.GetCount(), 3);
    int v = 0;
    EXPECT_TRUE(list.GetAt(v, 2));
    EXPECT_EQ(v, 3);
    EXPECT_FALSE(list.GetAt(v, 3));
    EXPECT_FALSE(list.GetAt(v, -1));
}

TEST(KTList, RemoveValueTakesOnlyTheFirst) {
    KTList<int> list;
    for (int v : {5, 7, 5})
        list.Append(v);
    EXPECT_TRUE(list.RemoveValue(5));
    EXPECT_EQ(Forward(list), (Ints{7, 5}));
    EXPECT_FALSE(list.RemoveValue(9));
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(KTList, AppendAfterRemovingTheLastNodeGoesAtTheEnd) {
    KTList<int> list;
    for (int v : {1, 2, 3})
        list.Append(v);
    EXPECT_TRUE(list.RemoveValue(3));
    list.Append(4);
    EXPECT_EQ(Forward(list), (Ints{1, 2, 4}));
    list.RemoveAll();
    list.AddHead(5);
    list.Append(6);
    EXPECT_EQ(Forward(list), (Ints{5, 6}));
}

TEST(KTList, StringsCompareByText) {
    KTList<KTString> names;
    names.Append(KTString("alpha"));
    names.Append(KTString("beta"));
    EXPECT_TRUE(names.RemoveValue(KTString("beta")));
    EXPECT_FALSE(names.Contains(KTString("beta")));
    EXPECT_TRUE(names.Contains(KTString("alpha")));
}

TEST(KTList, SecondWalkOverOneCursorYieldsNothing) {
    KTList<int> list;
    list.Append(1);
    KTListCursor<KTList<int>> first(list);
    ASSERT_TRUE(first.IsHeld());
    EXPECT_TRUE(Forward(list).empty());
    first.Release();
    EXPECT_EQ(Forward(list), (Ints{1}));
}

TEST(KTList, WalkLeftByExceptionGivesItsCursorBack) {
    KTList<int> list;
    list.Append(1);
    try {
        KTListCursor<KTList<int>> walk(list);
        throw std::runtime_error("leave the walk");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(list.GetActiveIterations(), 0);
    EXPECT_EQ(Forward(list), (Ints{1}));
}

TEST(KTList, RemovingTheCurrentNodeKeepsTheWalkGoing) {
    KTList<int> list;
    for (int v : {1, 2, 3})
        list.Append(v);
    std::vector<int> seen;
    KTListCursor<KTList<int>> walk(list);
    int v;
    for (bool ok = walk.First(v); ok; ok = walk.Next(v)) {
        seen.push_back(v);
        if (v == 2)
            list.RemoveValue(2);
    }
    EXPECT_EQ(seen, (Ints{1, 2, 3}));
}

TEST(KTDoubleList, InsertBeforeAndAfterPlacement) {
    struct Case {
        const char* what;
        void (*build)(KTDoubleList<int>&);
        Ints forward;
    };
    const Case cases[] = {
        {"before without a node goes in front",
         [](KTDoubleList<int>& l) { l.Append(1); l.InsertBefore(0); }, {0, 1}},
        {"before a node held",
         [](KTDoubleList<int>& l) { l.Append(1); l.Append(3); int at = 3; l.InsertBefore(2, &at); }, {1, 2, 3}},
        {"before a node nobody holds appends",
         [](KTDoubleList<int>& l) { l.Append(1); int at = 9; l.InsertBefore(2, &at); }, {1, 2}},
        {"after without a node appends",
         [](KTDoubleList<int>& l) { l.InsertAfter(1); l.InsertAfter(2); }, {1, 2}},
        {"after a node held",
         [](KTDoubleList<int>& l) { l.Append(1); l.Append(3); int at = 1; l.InsertAfter(2, &at); }, {1, 2, 3}},
        {"after a node nobody holds goes in front",
         [](KTDoubleList<int>& l) { l.Append(1); int at = 9; l.InsertAfter(0, &at); }, {0, 1}},
        {"before the first of equal values",
         [](KTDoubleList<int>& l) { l.Append(5); l.Append(5); int at = 5; l.InsertBefore(4, &at); }, {4, 5, 5}},
        {"after the last of equal values",
         [](KTDoubleList<int>& l) { l.Append(5); l.Append(5); int at = 5; l.InsertAfter(6, &at); }, {5, 5, 6}},
    };
    for (const Case& c : cases) {
        KTDoubleList<int> list;
        c.build(list);
        EXPECT_EQ(Forward(list), c.forward) << c.what;
        Ints backward(c.forward.rbegin(), c.forward.rend());
        EXPECT_EQ(Backward(list), backward) << c.what;
        EXPECT_EQ(list.GetCount(), static_cast<int32_t>(c.forward.size())) << c.what;
    }
}

TEST(KTDoubleList, RemoveFirstHolderOnly) {
    KTDoubleList<int> list;
    for (int v : {1, 2, 1})
        list.Append(v);
    EXPECT_TRUE(list.Remove(1));
    EXPECT_EQ(Forward(list), (Ints{2, 1}));
    EXPECT_FALSE(list.Remove(7));
}

TEST(KTDoubleList, FiveSimultaneousWalksAndNoSixth) {
    KTDoubleList<int, 5> list;
    list.Append(1);
    KTListCursor<KTDoubleList<int, 5>> a(list), b(list), c(list), d(list), e(list);
    for (auto* walk : {&a, &b, &c, &d, &e})
        EXPECT_TRUE(walk->IsHeld());
    KTListCursor<KTDoubleList<int, 5>> sixth(list);
    EXPECT_FALSE(sixth.IsHeld());
    int v;
    EXPECT_FALSE(sixth.First(v));
    EXPECT_TRUE(e.Last(v));
}

TEST(KTDoubleList, RemovingNodesUnderBothWalkDirections) {
    KTDoubleList<int, 2> list;
    for (int v : {1, 2, 3, 4})
        list.Append(v);
    KTListCursor<KTDoubleList<int, 2>> forward(list), backward(list);
    int f, b;
    ASSERT_TRUE(forward.First(f));
    ASSERT_TRUE(forward.Next(f));  // stands on 2
    ASSERT_TRUE(backward.Last(b));
    ASSERT_TRUE(backward.Prev(b));  // stands on 3
    list.Remove(2);
    list.Remove(3);
    EXPECT_TRUE(forward.Next(f));
    EXPECT_EQ(f, 4);
    EXPECT_TRUE(backward.Prev(b));
    EXPECT_EQ(b, 1);
}
