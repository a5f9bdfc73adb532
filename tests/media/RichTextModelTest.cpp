/*
 * Feeds hand-made runs and styles to an engine without asking for a layout, and reads back what it
 * holds. The first tests follow a chain through ReplaceRuns, which splits, merges and closes it
 * and gives runs that go on a paragraph a matching shared style. The later ones cover the styles
 * themselves: how ShareStyle finds or makes an entry over the default, how the default is changed
 * in place, and which tag effect a run gets.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/media/RichTextRuns.h"

namespace {

using Style = KTRichTextStyle;
using Texts = std::vector<std::string>;

TEST(RichTextModel, ANewEngineHoldsOneParagraphEndInTheDefaultStyle) {
    KTRichText text;
    EXPECT_EQ(RunTexts(text), Texts{"\n"});
    EXPECT_EQ(text.GetFirstRun()->style, &text.GetDefaultStyleEntry());
    EXPECT_EQ(text.GetDefaultStyleEntry().GetMask(), 0x3FFFFu);
    EXPECT_EQ(text.GetDerivedStyleCount(), 0);
}

// A class that derives from the engine is deleted through its base.
TEST(RichTextModel, AnEngineDerivedFromIsDeletedThroughItsBase) {
    // Static because a member of a local class cannot use the automatic variables of the function
    // around it.
    static bool deleted = false;
    struct Derived : KTRichText {
        ~Derived() { deleted = true; }
    };
    std::unique_ptr<KTRichText> text = std::make_unique<Derived>();
    text.reset();
    EXPECT_TRUE(deleted);
}

TEST(RichTextModel, NormalisingSplitsMergesAndEndsWithALoneParagraphEnd) {
    Style bold;
    bold.SetBold(true);
    Style italic;
    italic.SetItalic(true);
    struct NormaliseCase {
        const char* name;
        std::vector<RunSpec> runs;
        Texts expected;
    };
    // A line feed in the middle stays at the end of its run, but the last one stands alone:
    // "a\n\nb\n" gives "a\n", "\n", "b" and "\n". Runs of one style join unless the first ends its
    // paragraph or the second starts with a tab.
    const NormaliseCase cases[] = {
        {"one style merges", {{"ab"}, {"c"}, {"\n"}}, {"abc", "\n"}},
        {"a line feed inside a run splits it", {{"x\ny"}, {"\n"}}, {"x\n", "y", "\n"}},
        {"the final paragraph end gets a run of its own", {{"ab\n"}}, {"ab", "\n"}},
        {"a lost paragraph end comes back", {{"ab"}}, {"ab", "\n"}},
        {"an empty chain becomes one paragraph end", {}, {"\n"}},
        {"styles keep runs apart", {{"a", &bold}, {"b", &italic}, {"\n"}}, {"a", "b", "\n"}},
        {"a paragraph end ends its run", {{"a\n"}, {"b"}, {"\n"}}, {"a\n", "b", "\n"}},
        {"a run starting with a tab stays apart", {{"a"}, {"\tb"}, {"\n"}}, {"a", "\tb", "\n"}},
        {"a tab inside a run stays", {{"a\tb"}, {"\n"}}, {"a\tb", "\n"}},
        {"the second of two empty runs goes", {{"a\n"}, {""}, {""}, {"\n"}}, {"a\n", "", "\n"}},
        {"several line feeds", {{"a\n\nb\n"}}, {"a\n", "\n", "b", "\n"}},
    };
    for (const NormaliseCase& c : cases) {
        SCOPED_TRACE(c.name);
        KTRichText text;
        text.ReplaceRuns(Chain(c.runs));
        EXPECT_EQ(RunTexts(text), c.expected);
    }
}

TEST(RichTextModel, AFinalParagraphEndAfterAnEmptyRunTakesItsStyle) {
    KTRichText text;
    const Style* bold = SharedLook(text, [](Style& s) { s.SetBold(true); });
    text.ReplaceRuns(Chain({{"a\n"}, {"", bold}, {"\n"}}));
    EXPECT_EQ(RunTexts(text), (Texts{"a\n", "", "\n"}));
    // The end was given no style, so bold can have come only from the empty run before it.
    EXPECT_EQ(RunStyles(text)[2], bold);
}

// A paragraph's paragraph attributes are those of its first run: a later
// run takes them in a shared style that keeps its own character look.
TEST(RichTextModel, ARunGoingOnAParagraphTakesItsParagraphAttributes) {
    KTRichText text;
    const Style* first = SharedLook(text, [](Style& s) { s.SetAlignment(Style::AlignCentre); });
    const Style* bold = SharedLook(text, [](Style& s) { s.SetBold(true); });
    text.ReplaceRuns(Chain({{"a", first}, {"b", bold}, {"c\n", bold}, {"d", bold}}));
    const std::vector<const Style*> styles = RunStyles(text);
    ASSERT_EQ(styles.size(), 4u);
    EXPECT_EQ(styles[1]->GetAlignment().value, Style::AlignCentre);
    EXPECT_TRUE(styles[1]->GetBold().value);
    // The next paragraph keeps its own.
    EXPECT_EQ(styles[2], bold);
    // Once "b" and "c" carry the same centred bold they merge. The three derived styles are the
    // centred one, the bold one and that mix of both.
    EXPECT_EQ(RunTexts(text), (Texts{"a", "bc\n", "d", "\n"}));
    EXPECT_EQ(text.GetDerivedStyleCount(), 3);
}

TEST(RichTextModel, EqualCandidatesShareOneDerivedStyle) {
    KTRichText text;
    const Style& base = text.GetDefaultStyleEntry();
    Style a;
    a.SetParent(&base);
    a.SetBold(true);
    Style b;
    b.SetParent(&base);
    b.SetBold(true);
    const Style* shared = text.ShareStyle(a);
    EXPECT_EQ(text.ShareStyle(b), shared);
    EXPECT_EQ(text.GetDerivedStyleCount(), 1);
    // It sets what the candidate set above the root, over the root.
    EXPECT_EQ(shared->GetMask(), 0x1u);
    EXPECT_EQ(shared->GetParent(), &base);
    // A candidate over a derived style is flattened over the root as well.
    Style c;
    c.SetParent(shared);
    c.SetItalic(true);
    // This leaves no mark in the shared style, whose mask is 0x3: 0x1 from the bold parent and 0x2
    // for italic.
    c.SetReplaceTagIds(true);
    const Style* both = text.ShareStyle(c);
    EXPECT_EQ(both->GetMask(), 0x3u);
    EXPECT_EQ(both->GetParent(), &base);
    // A candidate equal to the default finds the default.
    Style plain;
    // Bold off is what the default has already, so the candidate comes down to the default itself.
    plain.SetParent(&base);
    plain.SetBold(false);
    EXPECT_EQ(text.ShareStyle(plain), &base);
}

TEST(RichTextModel, TheDefaultStyleTakesTheAttributesOfAGivenStyleAndGivesThemBack) {
    KTRichText text;
    Style given;
    given.SetFontSize(30);
    given.SetBold(true);
    text.SetDefaultStyle(given);
    const Style& entry = text.GetDefaultStyleEntry();
    EXPECT_EQ(entry.GetFontSize().value, 30);
    EXPECT_TRUE(entry.GetBold().value);
    // Only two attributes were given, yet the entry still has every bit it started with.
    EXPECT_EQ(entry.GetMask(), 0x3FFFFu);
    EXPECT_STREQ(entry.GetName().CStr(), "<default>");
    Style out;
    text.GetDefaultStyle(out);
    EXPECT_EQ(out.GetFontSize().value, 30);
    EXPECT_TRUE(out.GetBold().isSet);

    // A look over the default itself, as a selection's style is.
    Style over;
    // The given style has the entry itself as its parent. The entry takes the values but must not
    // take the parent, or looking up an attribute would go round in a circle.
    over.SetParent(&entry);
    over.SetItalic(true);
    text.SetDefaultStyle(over);
    EXPECT_TRUE(entry.GetItalic().value);
    EXPECT_TRUE(entry.GetBold().value);
    EXPECT_EQ(entry.GetFontSize().value, 30);
    EXPECT_EQ(entry.GetParent(), nullptr);
}

TEST(RichTextModel, TheFirstAddedEffectOfARunsIdsAppliesOverTheRunsStyle) {
    KTRichText text;
    KTRichTextTagIdList ids;
    ids.Add(5);
    ids.Add(6);
    const Style* style = SharedLook(text, [&](Style& s) {
        s.SetTagIds(ids);
        s.SetFontSize(20);
    });
    text.ReplaceRuns(Chain({{"a", style}, {"\n"}}));

    Style red;
    red.SetTextColour(0xFF);
    Style blue;
    blue.SetTextColour(0xFF0000);
    text.AddTagEffectStyle(6, red);
    text.AddTagEffectStyle(5, blue);
    // Both ids have an effect; 6 got its effect first, so red applies although 5 was put in the
    // run's list first. Red sets no size, so the run's own 20 shows through.
    const Style* effect = text.FindTagEffectStyle(*text.GetFirstRun());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetTextColour().value, 0xFFu);
    EXPECT_EQ(effect->GetFontSize().value, 20);
    // Adding again replaces the earlier one and puts it in front.
    text.AddTagEffectStyle(6, red);
    // With 6 added again, the effect of 5 is the one that has been there longest, so blue applies.
    EXPECT_EQ(text.FindTagEffectStyle(*text.GetFirstRun())->GetTextColour().value, 0xFF0000u);
    text.RemoveTagEffectStyle(5);
    text.RemoveTagEffectStyle(6);
    EXPECT_EQ(text.FindTagEffectStyle(*text.GetFirstRun()), nullptr);

    // The ids are collected from the runs, so they are still found with both effects gone.
    KTRichTextTagIdList collected;
    text.CollectTagIds(collected);
    EXPECT_EQ(collected, ids);
}

} // namespace
