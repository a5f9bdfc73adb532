/*
 * Checks caret movement, text insertion, deletion, styling and tag search on a rich text engine,
 * with no drawing. Each test builds an engine through MakeText, puts a caret or selection in it,
 * makes an edit, and reads back the text, the runs' styles or the laid-out lines. Positions count
 * two to a character: 2i lies before character i and 2i + 1 after it, so in "ab" both 1 and 2 lie
 * between a and b. The engine closes its text with a line feed of its own, which is why "ab" reads
 * back as "ab\n".
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/media/FixedWidthText.h"
#include "tests/media/RichTextRuns.h"

namespace {

using Style = KTRichTextStyle;
using Texts = std::vector<std::string>;

// The engine is returned by owning pointer, so each test or table case starts from a fresh one
// that no earlier edit has touched. The default width of 500 suits tests that don't look at line
// breaks; a test of wrapping passes a narrower one.
std::unique_ptr<FixedWidthText> MakeText(const std::vector<RunSpec>& runs, int32_t width = 500) {
    auto engine = std::make_unique<FixedWidthText>();
    engine->ReplaceRuns(Chain(runs));
    engine->SetSize(width, 400);
    return engine;
}

// Wraps the text as a single run without a style of its own. Naming the vector type makes the call
// choose the overload above.
std::unique_ptr<FixedWidthText> MakeText(const std::string& text, int32_t width = 500) {
    return MakeText(std::vector<RunSpec>{{text}}, width);
}

// A failed GetCaret is recorded as a test failure but doesn't end the test; the caller then goes
// on with whatever the call left in the variable, -1 if it wrote nothing.
int32_t Caret(const KTRichText& text) {
    int32_t caret = -1;
    EXPECT_TRUE(text.GetCaret(caret));
    return caret;
}

std::pair<int32_t, int32_t> Selection(const KTRichText& text) {
    std::pair<int32_t, int32_t> selection{-1, -1};
    EXPECT_TRUE(text.GetSelection(selection.first, selection.second));
    return selection;
}

// Each line's top and its runs' texts and places, to compare a relayout
// with a full layout of the same text.
std::vector<std::string> LayoutSummary(KTRichText& text) {
    std::vector<std::string> summary;
    const std::vector<KTRichTextLine>& lines = text.GetLines();
    for (size_t line = 0; line < lines.size(); ++line) {
        std::string entry = std::to_string(lines[line].top) + ":";
        // The runs of the lines form one chain, so a line ends where GetLineEnd says and not at a
        // null next; walking on to null would list the later lines' runs again under this one.
        for (const KTRichTextRun* run = lines[line].firstRun; run != text.GetLineEnd(int32_t(line)); run = run->next)
            entry += " [" + std::string(run->GetText()) + "]@" + std::to_string(run->x) + "," + std::to_string(run->y);
        summary.push_back(entry);
    }
    return summary;
}

TEST(RichTextEdit, TextGoesInAtTheCaretAndTheCaretGoesAfterIt) {
    struct InsertCase {
        const char* name;
        int32_t caret;
        // A std::string and not a char pointer, so that a text with a NUL in its middle keeps its
        // full length.
        std::string inserted;
        int32_t count;
        const char* after;
        int32_t newCaret;
    };
    // The new caret is worked out from the text after the edit. With "xy" put into "ab", y is
    // character 2, so the caret after it is 2 * 2 + 1 = 5. After a closing line feed the caret
    // goes before the next character instead: in "ax\nb" the b is character 3, giving 6.
    const InsertCase cases[] = {
        {"x and y at 2", 2, "xy", 2, "axyb\n", 5},
        {"at the odd position after a", 1, "xy", 2, "axyb\n", 5},
        {"at the start", 0, "x", 1, "xab\n", 1},
        {"at the end", 4, "x", 1, "abx\n", 5},
        {"ending with a line feed: the start of the new line", 2, "x\n", 2, "ax\nb\n", 6},
        {"to its NUL", 2, "xyz", -1, "axyzb\n", 7},
        {"NUL bytes are dropped", 2, std::string("x\0y", 3), 3, "axyb\n", 5},
        {"an empty text: nothing", 2, "", 0, "ab\n", 2},
        {"a negative count other than -1: nothing", 2, "xy", -2, "ab\n", 2},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = MakeText("ab");
        ASSERT_TRUE(text->SetCaret(c.caret));
        // A count of -1 reads up to the NUL, which data() of a std::string is sure to have.
        text->InsertText(c.inserted.data(), c.count);
        EXPECT_EQ(AllText(*text), c.after);
        EXPECT_EQ(Caret(*text), c.newCaret);
    }
}

TEST(RichTextEdit, CharactersAndStringsGoInAsText) {
    auto text = MakeText("ab");
    text->SetCaret(2);
    // The second insertion relies on the caret the first one leaves: x becomes character 1 and the
    // caret 3, yz follows it, and z as character 3 gives 7.
    text->InsertChar('x');
    text->InsertString("yz");
    EXPECT_EQ(AllText(*text), "axyzb\n");
    EXPECT_EQ(Caret(*text), 7);
}

// The inserted text takes the style of the run it goes into.
TEST(RichTextEdit, InsertedTextTakesTheStyleOfTheRunAtTheCaret) {
    // The engine has to exist before the looks can be shared from it, so it starts with a
    // throwaway text that ReplaceRuns discards.
    auto text = MakeText("a");
    const Style* bold = SharedLook(*text, [](Style& s) { s.SetBold(true); });
    text->ReplaceRuns(Chain({{"ab"}, {"cd", bold}}));
    text->SetCaret(5); // after c
    text->InsertText("x", 1);
    EXPECT_EQ(RunTexts(*text), (Texts{"ab", "cxd", "\n"}));
    // Compares pointers: the run must hold the very style object the engine shares, not merely an
    // equal one.
    EXPECT_EQ(RunStyles(*text)[1], bold);
}

// Inserted text that replaces a selection becomes the new selection, from before its first
// character to after its last. "XY" over the b of "abcd" is characters 1 and 2, hence 2 to 5.
// Replacing with nothing leaves a caret at the selection's start.
TEST(RichTextEdit, TextReplacesTheSelectionAndIsSelected) {
    struct ReplaceCase {
        const char* name;
        int32_t anchor, position;
        const char* inserted;
        const char* after;
        bool selects;
        // When selects is false, start is the expected caret and end is not looked at.
        int32_t start, end;
    };
    const ReplaceCase cases[] = {
        {"one character for two", 2, 6, "X", "aXd\n", true, 2, 3},
        {"two for one", 2, 4, "XY", "aXYcd\n", true, 2, 5},
        {"nothing: the caret at the start", 2, 6, "", "ad\n", false, 2, 0},
        {"from the start", 0, 4, "X", "Xcd\n", true, 0, 1},
        {"the whole text", 0, 8, "", "\n", false, 0, 0},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = MakeText("abcd");
        text->SetCaret(c.anchor);
        text->ExtendSelection(c.position);
        text->InsertString(c.inserted);
        EXPECT_EQ(AllText(*text), c.after);
        int32_t start = -1, end = -1;
        EXPECT_EQ(text->GetSelection(start, end), c.selects);
        if (c.selects) {
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(end, c.end);
        } else {
            EXPECT_EQ(Caret(*text), c.start);
        }
    }
}

// Typed over a selection, the text takes the style of the run before it.
TEST(RichTextEdit, TextOverASelectionTakesTheStyleOfTheRunBeforeIt) {
    auto text = MakeText("a");
    const Style* bold = SharedLook(*text, [](Style& s) { s.SetBold(true); });
    const Style* italic = SharedLook(*text, [](Style& s) { s.SetItalic(true); });
    text->ReplaceRuns(Chain({{"ab", bold}, {"cd", italic}}));
    text->SetCaret(4);
    text->ExtendSelection(6); // c
    text->InsertString("X");
    // The X joins the bold run's text instead of forming a run of its own, and what is left of the
    // italic run keeps its style.
    EXPECT_EQ(RunTexts(*text), (Texts{"abX", "d", "\n"}));
    EXPECT_EQ(RunStyles(*text)[0], bold);
    EXPECT_EQ(RunStyles(*text)[1], italic);
}

// Joined paragraphs take the alignment, spacing and indents of the text at
// the selection's start.
TEST(RichTextEdit, JoinedParagraphsTakeTheParagraphAttributesOfTheSelectionsStart) {
    auto text = MakeText("a");
    const Style* centred = SharedLook(*text, [](Style& s) {
        s.SetAlignment(Style::AlignCentre);
        s.SetLeftIndent(20);
    });
    const Style* right = SharedLook(*text, [](Style& s) { s.SetAlignment(Style::AlignRight); });
    text->ReplaceRuns(Chain({{"ab\n", centred}, {"cd\n", right}, {"ef", right}}));
    text->SetCaret(2);
    // In "ab\ncd\nef" position 2 lies before b and 8 before d, character 4, so the selection takes
    // in the line feed between two paragraphs that are aligned differently.
    text->ExtendSelection(8); // b, the paragraph end, c
    text->InsertString("");
    EXPECT_EQ(AllText(*text), "ad\nef\n");
    const std::vector<const Style*> styles = RunStyles(*text);
    EXPECT_EQ(styles[0]->GetAlignment().value, Style::AlignCentre);
    EXPECT_EQ(styles[0]->GetLeftIndent().value, 20);
    // The paragraph after them keeps its own.
    EXPECT_EQ(styles[styles.size() - 2]->GetAlignment().value, Style::AlignRight);
}

TEST(RichTextEdit, DeletingTheNextCharacterStopsAtTheEnd) {
    struct DeleteCase {
        const char* name;
        int32_t caret;
        bool deletes;
        const char* after;
    };
    // Positions 1 and 2 name the same place, so a caret at 1 deletes the b. Position 9, after d,
    // and 10, before the closing line feed, are both the end: that line feed can't be deleted.
    const DeleteCase cases[] = {
        {"the first character", 0, true, "b\ncd\n"},
        {"after a, the b", 1, true, "a\ncd\n"},
        {"a paragraph end joins the paragraphs", 4, true, "abcd\n"},
        {"after the last character: nothing", 9, false, "ab\ncd\n"},
        {"at the last position: nothing", 10, false, "ab\ncd\n"},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = MakeText("ab\ncd");
        text->SetCaret(c.caret);
        EXPECT_EQ(text->DeleteNextChar(), c.deletes);
        EXPECT_EQ(AllText(*text), c.after);
    }
    // With a selection there is no caret to delete from.
    auto text = MakeText("ab");
    text->SetCaret(0);
    text->ExtendSelection(2);
    EXPECT_FALSE(text->DeleteNextChar());
    EXPECT_EQ(AllText(*text), "ab\n");
}

// A paragraph style reaches whole paragraphs even where the selection covers only part of them: 2
// to 8 runs from b to before d, yet both paragraphs are centred and the third is left alone.
TEST(RichTextEdit, AParagraphStyleGoesToTheParagraphsOfTheCaretOrTheSelection) {
    struct ApplyCase {
        const char* name;
        int32_t anchor, position;
        std::vector<int32_t> alignments; // of each paragraph's first run
    };
    const ApplyCase cases[] = {
        {"the caret's paragraph", 7, 7, {0, 2, 0}},
        {"from the selection's first to its last", 2, 8, {2, 2, 0}},
        {"the caret at the end", 16, 16, {0, 0, 2}},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = MakeText("ab\ncd\nef");
        text->SetCaret(c.anchor);
        // Extending to the anchor itself selects nothing, so one table serves both carets and
        // selections.
        text->ExtendSelection(c.position);
        Style centred;
        centred.SetAlignment(Style::AlignCentre);
        text->ApplyParagraphStyle(centred);
        // The walk leaves out the last run, the closing line feed, so three paragraphs give three
        // entries.
        std::vector<int32_t> alignments;
        // Each paragraph is one run.
        for (const KTRichTextRun* run = text->GetFirstRun(); run->next; run = run->next)
            alignments.push_back(run->style->GetAlignment().value);
        EXPECT_EQ(alignments, c.alignments);
    }
}

// An attribute on which the selected runs disagree comes back unset, which differs from set to
// false: the caret in the bold run reports italic as set and false, while a selection over bold
// and bold italic runs reports no italic at all.
TEST(RichTextEdit, TheSelectionsStyleIsWhatItsRunsHaveInCommon) {
    auto text = MakeText("a");
    const Style* bold = SharedLook(*text, [](Style& s) { s.SetBold(true); });
    const Style* boldItalic = SharedLook(*text, [](Style& s) {
        s.SetBold(true);
        s.SetItalic(true);
    });
    text->ReplaceRuns(Chain({{"ab", bold}, {"cd", boldItalic}, {"ef"}}));
    struct StyleCase {
        const char* name;
        int32_t anchor, position;
        bool boldSet, bold, italicSet, italic;
    };
    const StyleCase cases[] = {
        {"the caret in the bold run", 1, 1, true, true, true, false},
        {"bold and bold italic: bold", 0, 8, true, true, false, false},
        {"all three: neither", 0, 12, false, false, false, false},
        {"within one run", 4, 6, true, true, true, true},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        text->SetCaret(c.anchor);
        text->ExtendSelection(c.position);
        Style style;
        text->GetSelectionStyle(style);
        EXPECT_EQ(style.GetBold().isSet, c.boldSet);
        // The value is compared only when the attribute is set, since an unset one has no expected
        // value.
        if (c.boldSet) {
            EXPECT_EQ(style.GetBold().value, c.bold);
        }
        EXPECT_EQ(style.GetItalic().isSet, c.italicSet);
        if (c.italicSet) {
            EXPECT_EQ(style.GetItalic().value, c.italic);
        }
        EXPECT_EQ(std::string(style.GetName().CStr()), "<default>");
    }
}

// Neighbouring runs with the tag count as one range even if their styles differ: "bc" and "d" are
// characters 1 to 3, so the first range is 2 to 7. The untagged e parts it from f, character 5, at
// 10 to 11.
TEST(RichTextEdit, TheNextTaggedRangeIsSelectedRunByRun) {
    auto text = MakeText("a");
    KTRichTextTagIdList seven;
    seven.Add(7);
    const Style* tagged = SharedLook(*text, [&](Style& s) { s.SetTagIds(seven); });
    const Style* taggedBold = SharedLook(*text, [&](Style& s) {
        s.SetTagIds(seven);
        s.SetBold(true);
    });
    text->ReplaceRuns(Chain({{"a"}, {"bc", tagged}, {"d", taggedBold}, {"e"}, {"f", tagged}}));
    text->SetCaret(0);
    const std::pair<int32_t, int32_t> ranges[] = {{2, 7}, {10, 11}};
    for (const auto& range : ranges) {
        // Each search goes on from the selection the one before it made, so the caret must not be
        // reset inside the loop.
        ASSERT_TRUE(text->SelectNextTaggedRange(7));
        EXPECT_EQ(Selection(*text), range);
    }
    // Past the last tagged range the search fails and doesn't start over from the beginning.
    EXPECT_FALSE(text->SelectNextTaggedRange(7));
    // Back at the start, so that the search for 8 fails for want of the tag and not for want of
    // text ahead.
    text->SetCaret(0);
    EXPECT_FALSE(text->SelectNextTaggedRange(8));
    KTString selected;
    text->SetCaret(0);
    text->SelectNextTaggedRange(7);
    text->GetSelectedText(selected);
    EXPECT_EQ(std::string(selected.CStr()), "bcd");
}

TEST(RichTextEdit, SelectedTextIsThePlainCharactersInOrder) {
    auto text = MakeText("a");
    const Style* bold = SharedLook(*text, [](Style& s) { s.SetBold(true); });
    text->ReplaceRuns(Chain({{"ab\n"}, {"cd", bold}, {"ef"}}));
    text->SetCaret(2);
    // Position 10 lies before e, character 5, so the text runs from b through the line feed and
    // across the change of style to d.
    text->ExtendSelection(10);
    KTString selected;
    text->GetSelectedText(selected);
    EXPECT_EQ(std::string(selected.CStr()), "b\ncd");
    text->SetCaret(3);
    // The string still holds the earlier result here, so this also shows that a mere caret empties
    // it.
    text->GetSelectedText(selected);
    EXPECT_TRUE(selected.IsEmpty());
}

// After each edit the lines are those a full layout of the new text gives.
TEST(RichTextEdit, EditedParagraphsAreLaidOutAsAFullLayoutLaysThemOut) {
    struct EditCase {
        const char* name;
        std::function<void(KTRichText&)> edit;
    };
    // At this narrow width the paragraphs wrap. The selection from 20 to 40 starts inside "three"
    // and ends after the f of "five", so typing over it joins two paragraphs.
    const EditCase cases[] = {
        {"a character in a wrapped paragraph", [](KTRichText& t) { t.SetCaret(10); t.InsertChar('x'); }},
        {"a word that wraps a line more", [](KTRichText& t) { t.SetCaret(2); t.InsertString("longer words "); }},
        {"a new paragraph", [](KTRichText& t) { t.SetCaret(30); t.InsertString("new\n"); }},
        {"paragraphs joined", [](KTRichText& t) { t.SetCaret(20); t.ExtendSelection(40); t.InsertChar('j'); }},
        {"a deleted character", [](KTRichText& t) { t.SetCaret(0); t.DeleteNextChar(); }},
        {"a paragraph style", [](KTRichText& t) {
             Style right;
             right.SetAlignment(Style::AlignRight);
             t.SetCaret(40);
             t.ApplyParagraphStyle(right);
         }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = MakeText("one two three four\nfive six seven\neight nine ten eleven\ntwelve", 80);
        // Laid out before the edit, so that the edit has existing lines to update.
        text->Layout();
        c.edit(*text);
        // The summary below must show the lines the edit itself left; with a stale layout the
        // comparison could not tell the edit's relayout from a full one.
        ASSERT_FALSE(text->IsLayoutStale());
        const std::vector<std::string> relaid = LayoutSummary(*text);
        text->Layout();
        EXPECT_EQ(relaid, LayoutSummary(*text));
    }
}

} // namespace
