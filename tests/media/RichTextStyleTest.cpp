/*
 * Checks styles as sets of optional attributes linked by parent pointers. A setter stores a value
 * and raises its mask bit; a getter returns the value with isSet, taken from the nearest style in
 * the chain that has the bit, or else the default with isSet false. Tag ids differ in that they
 * add up along the chain. ResolveFrom flattens such a chain into one style, while StyleEquals and
 * Intersect compare and combine two. The styles are locals linked by address, so a parent is
 * declared before the styles that point to it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "media/KTRichTextStyle.h"

namespace {

using Style = KTRichTextStyle;

TEST(RichTextStyle, StartsWithTheDefaultsOfEveryAttribute) {
    const Style style;
    EXPECT_EQ(style.GetMask(), 0u);
    // Bits 0x100 and 0x200 are on from the start: they hold the true flags of the default
    // background and shadow fills.
    EXPECT_EQ(style.GetValues(), 0x300u);
    EXPECT_STREQ(style.GetName().CStr(), "<default>");
    EXPECT_STREQ(style.GetFontName().value.CStr(), "Times New Roman");
    EXPECT_EQ(style.GetFontSize().value, 12);
    EXPECT_EQ(style.GetTextColour().value, 0u);
    EXPECT_EQ(style.GetBackground().value, (Style::Fill{0xFFFFFF, true}));
    EXPECT_EQ(style.GetShadow().value, (Style::Fill{0x969696, true}));
    EXPECT_EQ(style.GetAlignment().value, 0);
    EXPECT_EQ(style.GetLineSpacing().value, 1024);
    EXPECT_EQ(style.GetLeftIndent().value + style.GetRightIndent().value + style.GetFirstLineIndent().value, 0);
    EXPECT_TRUE(style.GetTabStops().value.empty());
    EXPECT_FALSE(style.GetBold().isSet);
    // Built with true, a style has all 18 attributes set, so a chain that ends in one finds each
    // attribute set somewhere.
    EXPECT_EQ(Style(true).GetMask(), 0x3FFFFu);
}

// Each setter sets its value and exactly its own mask bit.
TEST(RichTextStyle, EverySetterSetsItsValueAndItsMaskBit) {
    struct SetterCase {
        const char* name;
        std::function<void(Style&)> set;
        uint32_t mask;
        std::function<bool(const Style&)> holds;
    };
    // Each case starts from the values 0x300. Plain raises the five mask bits 0x1 to 0x10,
    // together 0x1F, with their values off, so the values stay 0x300. A background given false
    // clears 0x100 and leaves 0x200; a shadow given false clears 0x200 and leaves 0x100.
    const SetterCase cases[] = {
        {"bold", [](Style& s) { s.SetBold(true); }, 0x1, [](const Style& s) { return s.GetValues() == 0x301; }},
        {"italic", [](Style& s) { s.SetItalic(true); }, 0x2, [](const Style& s) { return s.GetItalic().value; }},
        {"underline", [](Style& s) { s.SetUnderline(true); }, 0x4, [](const Style& s) { return s.GetUnderline().value; }},
        {"subscript", [](Style& s) { s.SetSubscript(true); }, 0x8, [](const Style& s) { return s.GetSubscript().value; }},
        {"superscript", [](Style& s) { s.SetSuperscript(true); }, 0x10,
         [](const Style& s) { return s.GetSuperscript().value; }},
        {"plain", [](Style& s) { s.SetPlain(); }, 0x1F, [](const Style& s) { return s.GetValues() == 0x300; }},
        {"font name", [](Style& s) { s.SetFontName("Arial"); }, 0x20,
         [](const Style& s) { return s.GetFontName().value == "Arial"; }},
        {"font size", [](Style& s) { s.SetFontSize(20); }, 0x40, [](const Style& s) { return s.GetFontSize().value == 20; }},
        {"text colour", [](Style& s) { s.SetTextColour(0xFF); }, 0x80,
         [](const Style& s) { return s.GetTextColour().value == 0xFF; }},
        {"background", [](Style& s) { s.SetBackground(0x123456, false); }, 0x100,
         [](const Style& s) { return s.GetBackground().value == Style::Fill{0x123456, false} && s.GetValues() == 0x200; }},
        {"shadow", [](Style& s) { s.SetShadow(0x654321, false); }, 0x200,
         [](const Style& s) { return s.GetShadow().value == Style::Fill{0x654321, false} && s.GetValues() == 0x100; }},
        {"tag ids", [](Style& s) { KTRichTextTagIdList ids; ids.Add(7); s.SetTagIds(ids); }, 0x400,
         [](const Style& s) { return s.GetTagIds().value.Contains(7); }},
        {"alignment", [](Style& s) { s.SetAlignment(3); }, 0x800, [](const Style& s) { return s.GetAlignment().value == 3; }},
        {"line spacing", [](Style& s) { s.SetLineSpacing(-20); }, 0x1000,
         [](const Style& s) { return s.GetLineSpacing().value == -20; }},
        {"left indent", [](Style& s) { s.SetLeftIndent(5); }, 0x2000, [](const Style& s) { return s.GetLeftIndent().value == 5; }},
        {"right indent", [](Style& s) { s.SetRightIndent(6); }, 0x4000,
         [](const Style& s) { return s.GetRightIndent().value == 6; }},
        {"first-line indent", [](Style& s) { s.SetFirstLineIndent(7); }, 0x8000,
         [](const Style& s) { return s.GetFirstLineIndent().value == 7; }},
        {"bullet", [](Style& s) { s.SetBullet(true); }, 0x10000, [](const Style& s) { return s.GetValues() == 0x10300; }},
        {"tab stops", [](Style& s) { s.SetTabStops({{1, 50}}); }, 0x20000,
         [](const Style& s) { return s.GetTabStops().value == Style::TabStopList{{1, 50}}; }},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        Style style;
        c.set(style);
        EXPECT_EQ(style.GetMask(), c.mask);
        EXPECT_TRUE(c.holds(style));
    }
}

TEST(RichTextStyle, AttributesComeFromTheFirstStyleOfTheChainThatSetsThem) {
    const Style root(true);
    Style bold;
    bold.SetBold(true);
    bold.SetParent(&root);
    EXPECT_TRUE(bold.GetBold().isSet);
    EXPECT_TRUE(bold.GetBold().value);
    // Italic comes from the full default, which has it off.
    EXPECT_TRUE(bold.GetItalic().isSet);
    EXPECT_FALSE(bold.GetItalic().value);

    // With no parent to ask, italic counts as not set, yet its value is still the default, off.
    Style alone;
    alone.SetBold(true);
    EXPECT_FALSE(alone.GetItalic().isSet);
    EXPECT_FALSE(alone.GetItalic().value);

    Style middle;
    middle.SetFontSize(30);
    middle.SetParent(&root);
    // top sets nothing itself: the size comes from one step up, where 30 hides the root's 12, and
    // the font name from two steps up.
    Style top;
    top.SetParent(&middle);
    EXPECT_EQ(top.GetFontSize().value, 30);
    EXPECT_TRUE(top.GetFontSize().isSet);
    EXPECT_STREQ(top.GetFontName().value.CStr(), "Times New Roman");
}

TEST(RichTextStyle, AStyleNeverBecomesItsOwnAncestor) {
    Style a;
    Style b;
    b.SetParent(&a);
    // b already has a as its parent, so this link would close a loop, and a walk up the parents
    // would never reach an end. a had no parent before, so null afterwards shows that the link was
    // not made.
    a.SetParent(&b);
    EXPECT_EQ(a.GetParent(), nullptr);
    a.SetParent(&a);
    EXPECT_EQ(a.GetParent(), nullptr);
}

KTRichTextTagIdList Ids(std::initializer_list<uint32_t> ids) {
    KTRichTextTagIdList list;
    // Add puts each id in front, so Ids({1, 2}) holds 2 first. The tests can still write ids in
    // reading order, because lists compare without regard to order.
    for (uint32_t id : ids)
        list.Add(id);
    return list;
}

// The chain is child over parent over root; each case sets the ids of the
// three (null: not set).
TEST(RichTextStyle, TagIdsAddUpAlongTheChainUnlessAStyleSetsAnEmptyListOrReplaces) {
    struct TagCase {
        const char* name;
        const KTRichTextTagIdList* child;
        bool childReplaces;
        const KTRichTextTagIdList* parent;
        KTRichTextTagIdList expected;
        bool isSet;
    };
    const KTRichTextTagIdList none;
    const KTRichTextTagIdList one = Ids({1});
    const KTRichTextTagIdList two = Ids({2});
    const KTRichTextTagIdList oneTwo = Ids({1, 2});
    // A null child lets the parent's {1} through, while a pointer to an empty list stops it and
    // gives {} with isSet true. {1, 2} over {1} must give two ids, not three, since a repeated id
    // makes lists unequal. With replacing on, {2} over {1} stays {2}.
    const TagCase cases[] = {
        {"none anywhere", nullptr, false, nullptr, {}, false},
        {"the parent's alone", nullptr, false, &one, one, true},
        {"child and parent join", &two, false, &one, Ids({2, 1}), true},
        {"an id in both counts once", &oneTwo, false, &one, oneTwo, true},
        {"an empty list hides the parent's", &none, false, &one, {}, true},
        {"replacing keeps the child's", &two, true, &one, two, true},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        Style root;
        root.SetTagIds(Ids({9}));
        // Clearing the mask leaves 9 stored but unset, so it must turn up in no result.
        root.SetMask(0);
        Style parent;
        parent.SetParent(&root);
        if (c.parent)
            parent.SetTagIds(*c.parent);
        Style child;
        child.SetParent(&parent);
        if (c.child)
            child.SetTagIds(*c.child);
        child.SetReplaceTagIds(c.childReplaces);
        EXPECT_EQ(child.GetTagIds().value, c.expected);
        EXPECT_EQ(child.GetTagIds().isSet, c.isSet);
    }
}

TEST(RichTextStyle, ResolveFromFlattensTheChainOverItsNamedRoot) {
    Style root(true);
    root.SetName("body");
    Style middle;
    middle.SetParent(&root);
    middle.SetFontSize(20);
    middle.SetTagIds(Ids({4}));
    Style top;
    top.SetParent(&middle);
    top.SetBold(true);
    top.SetTagIds(Ids({5}));

    Style flat;
    // Set beforehand to show that ResolveFrom drops what flat held: italic ends up off, as the
    // root has it.
    flat.SetItalic(true);
    flat.ResolveFrom(top);
    // The parent is the named root at the end of the chain, not top or middle. What those two set
    // is now held by flat itself: bold from top, size 20 from middle, and the ids 4 and 5 from
    // both.
    EXPECT_EQ(flat.GetParent(), &root);
    EXPECT_EQ(flat.GetMask(), 0x3FFFFu);
    EXPECT_TRUE(flat.GetBold().value);
    EXPECT_FALSE(flat.GetItalic().value);
    EXPECT_EQ(flat.GetFontSize().value, 20);
    EXPECT_EQ(flat.GetTagIds().value, Ids({4, 5}));
    EXPECT_STREQ(flat.GetStyleName().CStr(), "body");

    // A style without a parent gives no parent; one whose root has no name
    // neither.
    Style lone;
    lone.SetUnderline(true);
    flat.ResolveFrom(lone);
    EXPECT_EQ(flat.GetParent(), nullptr);
    // Only underline, bit 0x4, is left of the full mask that the earlier call gave flat.
    EXPECT_EQ(flat.GetMask(), 0x4u);
    root.SetName("");
    flat.ResolveFrom(top);
    EXPECT_EQ(flat.GetParent(), nullptr);
}

TEST(RichTextStyle, StylesAreEqualWhenEveryAttributeIsSetAndValuedAlike) {
    struct EqualCase {
        const char* name;
        std::function<void(Style&)> changeB;
        bool equal;
    };
    // Both the mask and the values count: italic set to off reads the same as italic not set, yet
    // makes the styles unequal. Names differ when "other" meets the starting "<default>", but an
    // empty name on one side is no difference.
    const EqualCase cases[] = {
        {"alike", [](Style&) {}, true},
        {"bold value", [](Style& s) { s.SetBold(false); }, false},
        {"italic set to its default value", [](Style& s) { s.SetItalic(false); }, false},
        {"font name", [](Style& s) { s.SetFontName("Arial"); }, false},
        {"background flag", [](Style& s) { s.SetBackground(0xFFFFFF, false); }, false},
        {"tag ids in another order", [](Style& s) { s.SetTagIds(Ids({2, 1})); }, true},
        {"tag ids", [](Style& s) { s.SetTagIds(Ids({2})); }, false},
        {"tab stops", [](Style& s) { s.SetTabStops({{0, 10}}); }, false},
        {"root name", [](Style& s) { s.SetName("other"); }, false},
        {"no root name", [](Style& s) { s.SetName(""); }, true},
    };
    for (const EqualCase& c : cases) {
        SCOPED_TRACE(c.name);
        Style a;
        a.SetBold(true);
        a.SetTagIds(Ids({1, 2}));
        Style b;
        b.SetBold(true);
        b.SetTagIds(Ids({1, 2}));
        // Runs after b was made like a, so each case differs by one change. Setting the ids {2}
        // replaces {1, 2} instead of joining it, which is why that case is unequal.
        c.changeB(b);
        EXPECT_EQ(a.StyleEquals(b), c.equal);
        // Asked both ways round, because the answer must not depend on which style is asked, even
        // when only one of them has a name.
        EXPECT_EQ(b.StyleEquals(a), c.equal);
    }
}

TEST(RichTextStyle, IntersectKeepsWhatBothStylesAgreeOnAndJoinsTagIds) {
    Style a;
    a.SetBold(true);
    a.SetFontSize(12);
    a.SetTextColour(0xFF);
    a.SetTagIds(Ids({1}));
    Style b;
    b.SetBold(true);
    b.SetFontSize(14);
    b.SetTagIds(Ids({2}));
    Style common;
    // Starts common as a flattened copy of a, so that Intersect changes the copy and not a. Bold
    // agrees and stays; sizes 12 and 14 disagree, so the size becomes unset.
    common.ResolveFrom(a);
    common.Intersect(b);
    EXPECT_TRUE(common.GetBold().isSet);
    EXPECT_FALSE(common.GetFontSize().isSet);
    // Set in one only: kept.
    EXPECT_TRUE(common.GetTextColour().isSet);
    // Ids are never dropped for differing: {1} and {2} give both.
    EXPECT_EQ(common.GetTagIds().value, Ids({1, 2}));
}

TEST(RichTextStyle, ANewTabStopGoesBeforeTheStopsOfItsPosition) {
    Style style;
    style.AddTabStop({Style::TabRight, 200});
    style.AddTabStop({Style::TabLeft, 100});
    // The stops are {0, 100}, {1, 200} by now. This one shares position 200 and goes in ahead of
    // the older stop there, so the order is by position first and newest first within a position.
    style.AddTabStop({Style::TabCentre, 200});
    EXPECT_EQ(style.GetTabStops().value, (Style::TabStopList{{0, 100}, {2, 200}, {1, 200}}));
}

TEST(RichTextTagIdList, AddsInFrontComparesAsASetAndRemovesByIndex) {
    KTRichTextTagIdList list = Ids({1, 2, 3});
    EXPECT_EQ(list.GetCount(), 3);
    // The last id added comes first: adding 1, 2, 3 gives 3, 2, 1.
    EXPECT_EQ(list.Get(0), 3u);
    // An index past the end gives 0, so a 0 from Get does not prove that an id is there.
    EXPECT_EQ(list.Get(5), 0u);
    list.RemoveAt(0);
    EXPECT_FALSE(list.Contains(3));
    EXPECT_EQ(list, Ids({1, 2}));
    // Order is ignored but the number of ids is not, so a repeated 2 makes the lists differ.
    EXPECT_NE(list, Ids({1, 2, 2}));
    // 2 is already held, so only 4 is added.
    list.Union(Ids({2, 4}));
    EXPECT_EQ(list, Ids({1, 2, 4}));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

} // namespace
