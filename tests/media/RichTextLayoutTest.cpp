/*
 * Checks where the layout puts lines and runs, with an engine whose characters are 10 pixels wide
 * so that positions can be worked out by hand. A test gives the engine a chain of runs and a size,
 * then reads the lines; reading them lays the text out if a new size has made the layout stale.
 * Other settings don't make it stale, so tests that change one call Layout() themselves. The lines
 * hold runs of their own, apart from the text's chain: an edit of the chain shows only after
 * Relayout or a full layout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "media/KTRichTextFontItem.h"
#include "tests/media/FixedWidthText.h"
#include "tests/media/RichTextRuns.h"

namespace {

using Style = KTRichTextStyle;
using Texts = std::vector<std::string>;
using Numbers = std::vector<int32_t>;

// An engine of the size holding the text, its default style changed by look;
// characters are 10 pixels wide.
std::unique_ptr<FixedWidthText> MakeText(const std::string& text, int32_t width,
                                         const std::function<void(Style&)>& look = {}, int32_t height = 0) {
    // Nothing is laid out here: SetSize leaves the layout stale, and the first read of the lines
    // does the work with the style and runs already in place.
    auto engine = std::make_unique<FixedWidthText>();
    if (look) {
        Style style;
        look(style);
        engine->SetDefaultStyle(style);
    }
    engine->ReplaceRuns(Chain({{text}}));
    engine->SetSize(width, height);
    return engine;
}

Numbers RunXs(KTRichText& text, int32_t line) {
    Numbers xs;
    // All lines share one chain of runs, so the walk stops at the run GetLineEnd gives, the first
    // one past this line, rather than at the chain's end.
    for (const KTRichTextRun* run = text.GetLines()[size_t(line)].firstRun; run != text.GetLineEnd(line);
         run = run->next)
        xs.push_back(run->x);
    return xs;
}

Numbers LineTops(KTRichText& text) {
    Numbers tops;
    for (const KTRichTextLine& line : text.GetLines())
        tops.push_back(line.top);
    return tops;
}

TEST(RichTextLayout, TabsWithoutStopsGoToTheNextMultipleOfTheDefaultWidth) {
    auto text = MakeText("\ta\tb\tc", 500);
    EXPECT_EQ(LineTexts(*text), Texts{"\ta\tb\tc\n"});
    // The default width is 30: "a" covers 30 to 40 and the next tab goes to 60, "b" ends at 70 and
    // the next goes to 90. The last number, 100, is where "c" ends.
    EXPECT_EQ(RunXs(*text, 0), (Numbers{30, 60, 90, 100}));
    // A tab at x = 30 goes to 60.
    auto after = MakeText("abc\td", 500);
    EXPECT_EQ(RunXs(*after, 0), (Numbers{0, 60, 70}));
}

// "ab" ends at 20; the tab before "cd.ef" (50 wide, "cd." 30) goes to the
// paragraph's one stop.
TEST(RichTextLayout, TabStopsOfEachKindPlaceTheTextAfterTheTab) {
    struct StopCase {
        const char* name;
        Style::TabStop stop;
        int32_t x;
    };
    // With the stop at 100, right gives 100 - 50 = 50, centre 100 - 25 = 75 and decimal 100 - 30 =
    // 70, so that the point ends at the stop. A right stop at 30 would give -20, which is held at
    // 20, the end of "ab". A stop at 10 is already passed, so the tab goes to 30, the next
    // multiple of the default width.
    const StopCase cases[] = {
        {"left", {Style::TabLeft, 100}, 100},
        {"right", {Style::TabRight, 100}, 50},
        {"centre", {Style::TabCentre, 100}, 75},
        {"decimal", {Style::TabDecimal, 100}, 70},
        {"right, never left of the text before", {Style::TabRight, 30}, 20},
        {"a stop beyond the room is a left stop here", {Style::TabLeft, 600}, 20},
        {"no stop beyond x: the default width", {Style::TabLeft, 10}, 30},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = MakeText("ab\tcd.ef", 500, [&](Style& s) { s.SetTabStops({c.stop}); });
        EXPECT_EQ(RunXs(*text, 0)[1], c.x);
    }
}

// A default width of 0 or less has no next stop: the tab stays where it is.
TEST(RichTextLayout, ADefaultTabWidthOfZeroOrLessLeavesTheTabWhereItIs) {
    for (int32_t width : {0, -5}) {
        SCOPED_TRACE(width);
        auto text = MakeText("ab\tc", 500);
        text->SetDefaultTabWidth(width);
        text->Layout();
        EXPECT_EQ(RunXs(*text, 0), (Numbers{0, 20, 30}));
    }
}

TEST(RichTextLayout, ATabInARightAlignedOrCentredParagraphIsASpace) {
    for (int32_t alignment : {Style::AlignRight, Style::AlignCentre}) {
        auto text = MakeText("ab\tcd", 500, [&](Style& s) { s.SetAlignment(alignment); });
        // The space stands in the laid-out text itself, so the tab neither splits the line nor
        // looks for a stop.
        EXPECT_EQ(LineTexts(*text), Texts{"ab cd\n"});
    }
}

TEST(RichTextLayout, LinesBreakAfterTheLastSpaceOrInsideAWordTooLong) {
    struct BreakCase {
        const char* name;
        std::vector<RunSpec> runs;
        int32_t width;
        Texts lines;
    };
    Style bold;
    bold.SetBold(true);
    // A space may hang over the edge: "ab cd" fills the 50 pixels and its following space still
    // belongs to the first line. In the case with an earlier run, "ab cdefg" needs 80, and the
    // break goes back to the space in the run before instead of cutting the bold word. At width 15
    // the "b" would end at 20, so it moves down whole. At width 5 no character fits, but each line
    // takes one, or the layout would never get on.
    const BreakCase cases[] = {
        {"after the last space", {{"ab cd efgh"}}, 50, {"ab cd ", "efgh\n"}},
        {"a space that overflows ends the line", {{"abcde fg"}}, 50, {"abcde ", "fg\n"}},
        {"a word longer than the room breaks inside", {{"abcdefgh"}}, 50, {"abcde", "fgh\n"}},
        {"a space in an earlier run", {{"ab "}, {"cdefg", &bold}}, 50, {"ab ", "cdefg\n"}},
        {"before a run whose first character does not fit", {{"a"}, {"b", &bold}}, 15, {"a", "b\n"}},
        {"a character wider than the room still starts a line", {{"ab"}}, 5, {"a", "b\n"}},
        {"a run ending at the edge takes the paragraph end", {{"abcde"}}, 50, {"abcde\n"}},
        {"paragraph ends end lines", {{"ab\ncd"}}, 500, {"ab\n", "cd\n"}},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixedWidthText text;
        text.ReplaceRuns(Chain(c.runs));
        text.SetSize(c.width, 0);
        EXPECT_EQ(LineTexts(text), c.lines);
    }
}

TEST(RichTextLayout, AlignmentMovesTheLineAndJustificationSpreadsTheFreeRoom) {
    auto right = MakeText("abc", 100, [](Style& s) { s.SetAlignment(Style::AlignRight); });
    EXPECT_EQ(RunXs(*right, 0)[0], 70);
    auto centre = MakeText("abc", 100, [](Style& s) { s.SetAlignment(Style::AlignCentre); });
    // Half of the free room: (100 - 30) / 2 = 35.
    EXPECT_EQ(RunXs(*centre, 0)[0], 35);

    auto justified = MakeText("aa bb cc dd ee ff", 100, [](Style& s) { s.SetAlignment(Style::AlignJustified); });
    ASSERT_EQ(LineTexts(*justified), (Texts{"aa bb cc ", "dd ee ff\n"}));
    const KTRichTextRun* first = justified->GetLines()[0].firstRun;
    // "aa bb cc" is 80 wide without its final space, which leaves 20 for two spaces. extraSpace
    // holds the run's whole share, not the 10 each space gets, and width includes it.
    EXPECT_EQ(first->extraSpace, 20);
    EXPECT_EQ(first->width, 100);
    // The paragraph's last line stays left-aligned.
    const KTRichTextRun* last = justified->GetLines()[1].firstRun;
    EXPECT_EQ(last->extraSpace, 0);
    EXPECT_EQ(last->x, 0);
    EXPECT_EQ(last->width, 80);
}

// Characters are 10 wide and the room 100: each run starts where the one
// before ends once its spaces are widened, whatever the styles.
TEST(RichTextLayout, AJustifiedLineOfSeveralStylesPlacesEachRunAfterTheOneBefore) {
    struct JustifyCase {
        const char* name;
        std::vector<const char*> texts; // in turn in the plain, bold and italic looks
        Numbers xs;
    };
    // In both cases the text up to "cc" is 80 wide, so 20 is left for two spaces, 10 each. In the
    // first, "aa bb " grows from 60 to 80 and takes all of it; in the second, "aa " and "bb " grow
    // from 30 to 40 each. The last x is 100 because the final space stays on the line, past the
    // edge.
    const JustifyCase cases[] = {
        {"a run without spaces after the last widened one", {"aa bb ", "cc", " dddd"}, {0, 80, 100}},
        {"each run's spaces widened by its share", {"aa ", "bb ", "cc", " dd"}, {0, 40, 80, 100}},
    };
    for (const JustifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixedWidthText text;
        Style justified;
        justified.SetAlignment(Style::AlignJustified);
        text.SetDefaultStyle(justified);
        const Style* looks[] = {nullptr, SharedLook(text, [](Style& s) { s.SetBold(true); }),
                                SharedLook(text, [](Style& s) { s.SetItalic(true); })};
        std::vector<RunSpec> runs;
        // The looks repeat after three, so neighbouring runs always differ in style and stay
        // separate runs.
        for (size_t i = 0; i < c.texts.size(); ++i)
            runs.push_back({c.texts[i], looks[i % 3]});
        text.ReplaceRuns(Chain(runs));
        text.SetSize(100, 0);
        EXPECT_EQ(RunXs(text, 0), c.xs);
    }
}

// A tagged run that ends its line keeps the place and width the line gave
// it: its final space takes no room, nor any of the justification's.
TEST(RichTextLayout, ATaggedRunThatEndsALineKeepsItsPlace) {
    struct EndCase {
        const char* name;
        int32_t alignment;
        const char* before;
        const char* tagged;
        int32_t width;
        int32_t x;
        int32_t runWidth;
    };
    // On the left, "bb " starts at 50 and counts 20, without its space. Justified, "aa b b" is 60
    // wide in a room of 70, so its two spaces get 5 each: "aa " ends at 35, and "b b" is 30 + 5 =
    // 35 wide.
    const EndCase cases[] = {
        {"left-aligned", Style::AlignLeft, "aaaa ", "bb ", 80, 50, 20},
        {"justified", Style::AlignJustified, "aa ", "b b ", 70, 35, 35},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixedWidthText text;
        Style paragraph;
        paragraph.SetAlignment(c.alignment);
        text.SetDefaultStyle(paragraph);
        KTRichTextTagIdList ids;
        ids.Add(3);
        // Tag 3 has no effect style here, so the tag alone must not move the run.
        const Style* tagged = SharedLook(text, [&](Style& s) { s.SetTagIds(ids); });
        text.ReplaceRuns(Chain({{c.before}, {c.tagged, tagged}, {"cccc"}}));
        text.SetSize(c.width, 0);
        ASSERT_EQ(LineTexts(text)[0], std::string(c.before) + c.tagged);
        const KTRichTextRun* run = text.GetLines()[0].firstRun->next;
        EXPECT_EQ(run->x, c.x);
        EXPECT_EQ(run->width, c.runWidth);
    }
}

// A line without spaces has nothing to spread the room over.
TEST(RichTextLayout, AJustifiedLineWithoutSpacesStaysAsItIs) {
    auto text = MakeText("abcdefgh", 60, [](Style& s) { s.SetAlignment(Style::AlignJustified); });
    ASSERT_EQ(LineTexts(*text), (Texts{"abcdef", "gh\n"}));
    // "abcdef" fills the 60 pixels by breaking inside the word, so there is neither room to spread
    // nor a space to widen.
    EXPECT_EQ(text->GetLines()[0].firstRun->extraSpace, 0);
    EXPECT_EQ(text->GetLines()[0].firstRun->width, 60);
}

TEST(RichTextLayout, IndentsAndBulletsSetWhereLinesStart) {
    auto text = MakeText("aaaa bbbb cccc", 80, [](Style& s) {
        s.SetFirstLineIndent(20);
        s.SetLeftIndent(10);
        s.SetRightIndent(10);
    });
    // The first line runs from 20 to 70 and the others from 10 to 70, so a second word of 40 never
    // fits after the first and its space.
    EXPECT_EQ(LineTexts(*text), (Texts{"aaaa ", "bbbb ", "cccc\n"}));
    // The first line's indent replaces the left indent; added to it, it would give 30.
    EXPECT_EQ(RunXs(*text, 0)[0], 20);
    EXPECT_EQ(RunXs(*text, 1)[0], 10);

    auto bulleted = MakeText("a", 80, [](Style& s) { s.SetBullet(true); });
    const KTRichTextRun* run = bulleted->GetLines()[0].firstRun;
    // The bullet pushes the text in by the height of its font, ascent plus descent.
    EXPECT_EQ(run->x, run->font->GetMetrics().tmAscent + run->font->GetMetrics().tmDescent);
}

// Spacing 0 also comes from a small "\sl" at a large font size.
TEST(RichTextLayout, LineSpacingIsInPixelsBelowZeroTheLinesOwnAtZeroElseIn1024thsOfTheLine) {
    auto fixed = MakeText("a\nb\nc", 100, [](Style& s) { s.SetLineSpacing(-20); });
    EXPECT_EQ(LineTops(*fixed), (Numbers{0, 20, 40}));
    auto automatic = MakeText("a\nb\nc", 100, [](Style& s) { s.SetLineSpacing(0); });
    const int32_t own = automatic->GetLineHeight(0);
    EXPECT_GT(own, 0);
    EXPECT_EQ(LineTops(*automatic), (Numbers{0, own, 2 * own}));
    auto doubled = MakeText("a\nb\nc", 100, [](Style& s) { s.SetLineSpacing(2048); });
    const int32_t height = doubled->GetLineHeight(0);
    EXPECT_EQ(LineTops(*doubled), (Numbers{0, 2 * height, 4 * height}));
    // Spacing widens the step from one line to the next, but the last line counts with its plain
    // height: 4 + 1 heights, not 6.
    EXPECT_EQ(doubled->GetTextHeight(), 5 * height);
}

TEST(RichTextLayout, VerticalAlignmentPlacesTheLinesInTheHeight) {
    // The line height depends on the font's metrics, so it is read from a laid-out line and the
    // expected tops are built from it.
    auto probe = MakeText("a", 100);
    const int32_t h = probe->GetLineHeight(0);
    struct AlignCase {
        const char* name;
        int32_t alignment;
        const char* text;
        int32_t height;
        Numbers tops;
    };
    // Spreading shares the free room among the gaps between lines: 80 over two gaps is 40 each,
    // and the third line ends at the bottom edge. A single line has no gap and stays at 0.
    const AlignCase cases[] = {
        {"top", KTRichText::AlignTop, "a\nb", 100, {0, h}},
        {"bottom", KTRichText::AlignBottom, "a\nb", 100, {100 - 2 * h, 100 - h}},
        {"middle", KTRichText::AlignMiddle, "a\nb", 100, {(100 - 2 * h) / 2, (100 - 2 * h) / 2 + h}},
        {"spread", KTRichText::AlignSpread, "a\nb\nc", 3 * h + 80, {0, h + 40, 2 * h + 80}},
        {"spread, one line stays at the top", KTRichText::AlignSpread, "a", 100, {0}},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = MakeText(c.text, 100, {}, c.height);
        text->SetVerticalAlignment(c.alignment);
        text->Layout();
        EXPECT_EQ(LineTops(*text), c.tops);
        // The runs move with their lines.
        const KTRichTextLine& last = text->GetLines().back();
        // y is the top of the run, set so that its baseline lies on the line's: the line's ascent
        // less the run's own.
        EXPECT_EQ(last.firstRun->y, last.top + last.ascent - last.firstRun->font->GetMetrics().tmAscent);
    }
}

TEST(RichTextLayout, FontsComeFromTheLookOfEachRun) {
    struct FontCase {
        const char* name;
        std::function<void(Style&)> look;
        int32_t points;
        LONG weight;
        const char* face;
        BYTE characterSet;
    };
    const FontCase cases[] = {
        {"plain", [](Style&) {}, 12, FW_NORMAL, "Times New Roman", ANSI_CHARSET},
        {"bold", [](Style& s) { s.SetBold(true); }, 12, FW_BOLD, "Times New Roman", ANSI_CHARSET},
        {"superscript at 6/10", [](Style& s) { s.SetSuperscript(true); }, 7, FW_NORMAL, "Times New Roman", ANSI_CHARSET},
        {"subscript at 6/10", [](Style& s) { s.SetSubscript(true); }, 7, FW_NORMAL, "Times New Roman", ANSI_CHARSET},
        {"Marlett in the default set", [](Style& s) { s.SetFontName("Marlett"); }, 12, FW_NORMAL, "Marlett",
         DEFAULT_CHARSET},
        {"a long name cut to 31", [](Style& s) { s.SetFontName("A face name of forty characters, no less"); }, 12,
         FW_NORMAL, "A face name of forty characters", ANSI_CHARSET},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = MakeText("a", 100, c.look);
        const LOGFONTA& font = text->GetLines()[0].firstRun->font->GetLogFont();
        // The raised and lowered looks take 12 * 6 / 10 = 7 whole points. MulDiv rounds to the
        // nearest pixel: at a resolution of 96, 12 points give -16 and 7 points -9. The minus sign
        // asks for character height rather than cell height.
        EXPECT_EQ(font.lfHeight, -MulDiv(c.points, text->GetResolution(), 72));
        EXPECT_EQ(font.lfWeight, c.weight);
        EXPECT_STREQ(font.lfFaceName, c.face);
        EXPECT_EQ(font.lfCharSet, c.characterSet);
        EXPECT_EQ(font.lfOutPrecision, OUT_TT_ONLY_PRECIS);
    }
}

// A superscript run sits higher by 70% of its font's height and raises the
// line's ascent with it; a subscript run sits lower by 30% and deepens the
// line's descent.
TEST(RichTextLayout, SuperscriptRaisesAndSubscriptLowersTheRunAndTheLine) {
    struct ShiftCase {
        const char* name;
        std::function<void(Style&)> look;
        int32_t percent; // of the font's height, upward
    };
    const ShiftCase cases[] = {
        {"superscript", [](Style& s) { s.SetSuperscript(true); }, 70},
        {"subscript", [](Style& s) { s.SetSubscript(true); }, -30},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixedWidthText text;
        text.ReplaceRuns(Chain({{"a"}, {"b", SharedLook(text, c.look)}}));
        text.SetSize(100, 0);
        const KTRichTextLine& line = text.GetLines()[0];
        const KTRichTextRun* shifted = line.firstRun->next;
        const TEXTMETRICA& metrics = shifted->font->GetMetrics();
        // What is added to the ascent is taken from the descent, so the run keeps its height and
        // only shifts. The division cuts toward zero: a height of 15 at -30 percent gives -4.
        const int32_t ascent = metrics.tmAscent + metrics.tmHeight * c.percent / 100;
        const int32_t descent = metrics.tmDescent - metrics.tmHeight * c.percent / 100;
        // At least, not equal: the line takes the largest ascent and descent of its runs, and the
        // plain "a" may need more.
        EXPECT_GE(line.ascent, ascent);
        EXPECT_GE(line.descent, descent);
        EXPECT_EQ(shifted->y, line.top + line.ascent - ascent);
    }
}

TEST(RichTextLayout, TheShadowOffsetIsInPixelsOrInPercentOfTheFontCrossedOver) {
    LOGFONTA font{};
    KTRichTextFontItem item(font);
    TEXTMETRICA metrics{};
    metrics.tmHeight = 20;
    metrics.tmAveCharWidth = 8;
    // Metrics set by hand keep the results free of whatever fonts are installed.
    item.SetMetrics(metrics);
    KTRichTextRun run;
    run.font = &item;
    struct ShadowCase {
        int32_t x, y, dx, dy;
    };
    // Below zero, x is a percentage of the height and y of the average width. For -10 that is 20 *
    // 10 / 100 = 2 and 8 * 10 / 100 = 0, cut to whole pixels; for -50 it is 10 and 4.
    for (const ShadowCase& c : {ShadowCase{3, 3, 3, 3}, ShadowCase{-10, -10, 2, 0}, ShadowCase{-50, -50, 10, 4}}) {
        SCOPED_TRACE(c.x);
        KTRichText text;
        text.SetShadowOffset(c.x, c.y);
        int32_t dx = 0;
        int32_t dy = 0;
        text.GetShadowPixels(run, dx, dy);
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
    }
}

TEST(RichTextLayout, QueriesAnswerMinusOnePastTheEnd) {
    auto text = MakeText("ab\ncd", 500);
    EXPECT_EQ(text->GetLineCount(), 2);
    const int32_t h = text->GetLineHeight(0);
    EXPECT_EQ(text->GetLineTop(1), h);
    EXPECT_EQ(text->GetLineTop(2), -1);
    EXPECT_EQ(text->GetLineHeight(-1), -1);
    EXPECT_EQ(text->GetTextHeight(), 2 * h);
    // "ab\n" holds characters 0-2, "cd\n" 3-5.
    EXPECT_EQ(text->GetLineOfPosition(0), 0);
    // Positions count two to a character, so "ab\n" covers 0 to 5 and "cd\n" 6 to 11. A position
    // before the text counts as the first line, one past it gives -1.
    EXPECT_EQ(text->GetLineOfPosition(5), 0);
    EXPECT_EQ(text->GetLineOfPosition(6), 1);
    EXPECT_EQ(text->GetLineOfPosition(11), 1);
    EXPECT_EQ(text->GetLineOfPosition(12), -1);
    EXPECT_EQ(text->GetLineOfPosition(-1), 0);
    // Only a new size makes the layout stale.
    text->SetShadowOffset(1, 1);
    text->SetDefaultTabWidth(40);
    EXPECT_FALSE(text->IsLayoutStale());
    text->SetSize(50, 0);
    EXPECT_TRUE(text->IsLayoutStale());
}

// The middle paragraph grows from one line to three: the lines after it move
// down by two lines, as a full layout puts them.
TEST(RichTextLayout, RelayoutMovesTheFollowingLinesByTheChangeInHeight) {
    auto text = MakeText("aaa\nbbb\nccc\nddd", 50);
    // This read also brings the layout up to date, without which Relayout would do nothing.
    const Numbers before = LineTops(*text);
    ASSERT_EQ(before.size(), 4u);
    KTRichTextRun* middle = text->GetFirstRun()->next;
    middle->text = "bbb bbb bbb\n";
    // Position 8 is character 4, the first of the middle paragraph.
    text->Relayout(8, 9);
    const int32_t h = text->GetLineHeight(0);
    EXPECT_EQ(LineTexts(*text), (Texts{"aaa\n", "bbb ", "bbb ", "bbb\n", "ccc\n", "ddd\n"}));
    EXPECT_EQ(LineTops(*text), (Numbers{0, h, 2 * h, 3 * h, 4 * h, 5 * h}));
    auto fresh = MakeText("aaa\nbbb bbb bbb\nccc\nddd", 50);
    EXPECT_EQ(LineTops(*fresh), LineTops(*text));

    // A new paragraph end makes one more paragraph of the edited one.
    KTRichTextRun* third = text->GetFirstRun()->next->next;
    third->text = "c\ncc\n";
    // The edit puts a paragraph end in the middle of a run, so the chain is put in order before
    // the lines are made from it.
    text->Normalise(third);
    text->Relayout(24, 30);
    EXPECT_EQ(LineTexts(*text), (Texts{"aaa\n", "bbb ", "bbb ", "bbb\n", "c\n", "cc\n", "ddd\n"}));
    EXPECT_EQ(LineTops(*text).back(), 6 * h);

    // Joining two paragraphs replaces the lines of both.
    text->GetFirstRun()->text = "aaa";
    text->Normalise();
    text->Relayout(0, 1);
    // The joined word "aaabbb" is 60 wide in a room of 50, so it breaks after five characters, and
    // the lines after it break at new places too.
    EXPECT_EQ(LineTexts(*text), (Texts{"aaabb", "b bbb ", "bbb\n", "c\n", "cc\n", "ddd\n"}));
    EXPECT_EQ(LineTops(*text), LineTops(*MakeText("aaabbb bbb bbb\nc\ncc\nddd", 50)));
}

// After an edit the lines stand where a full layout of the new text puts
// them, under every vertical alignment, and tagged runs wear their effects.
TEST(RichTextLayout, RelayoutPlacesLinesAndEffectsAsAFullLayoutDoes) {
    for (int32_t alignment : {KTRichText::AlignBottom, KTRichText::AlignMiddle, KTRichText::AlignSpread}) {
        SCOPED_TRACE(alignment);
        const auto make = [&](const std::string& middle) {
            auto text = std::make_unique<FixedWidthText>();
            KTRichTextTagIdList ids;
            ids.Add(3);
            text->ReplaceRuns(Chain({{"aaa\n"}, {middle}, {"cc", SharedLook(*text, [&](Style& s) { s.SetTagIds(ids); })}}));
            text->SetSize(50, 200);
            text->SetVerticalAlignment(alignment);
            Style large;
            large.SetFontSize(30);
            text->AddTagEffectStyle(3, large);
            text->Layout();
            return text;
        };
        auto edited = make("bbb\n");
        // Under these alignments the height of the whole text decides where it starts, so two more
        // lines also move the first paragraph, which the edit did not touch.
        edited->GetFirstRun()->next->text = "bbb bbb bbb\n";
        edited->Relayout(8, 9);
        auto fresh = make("bbb bbb bbb\n");
        EXPECT_EQ(LineTexts(*edited), LineTexts(*fresh));
        EXPECT_EQ(LineTops(*edited), LineTops(*fresh));
        const KTRichTextRun* tagged = edited->GetLines().back().firstRun;
        const KTRichTextRun* expected = fresh->GetLines().back().firstRun;
        // The same item, not just an equal one: engines with the same look share fonts through the
        // font list.
        EXPECT_EQ(tagged->font, expected->font);
        EXPECT_EQ(tagged->x, expected->x);
        EXPECT_EQ(tagged->y, expected->y);
    }
}

TEST(RichTextLayout, RelayoutDoesNothingWhileSuspendedOrStale) {
    auto text = MakeText("aaa\nbbb", 50);
    // The layout is made current first, so that below only the suspension can hold Relayout back.
    text->Layout();
    text->GetFirstRun()->next->text = "bbb bbb";
    text->SuspendRelayout(true);
    text->Relayout(8, 9);
    EXPECT_EQ(LineTexts(*text), (Texts{"aaa\n", "bbb\n"}));
    text->SuspendRelayout(false);
    text->SetSize(60, 0);
    text->Relayout(8, 9);
    // Checked before the lines are read, since that read lays the text out. It then takes in the
    // edit at the new width: "bbb bbb" needs 70 and breaks at 60.
    EXPECT_TRUE(text->IsLayoutStale());
    EXPECT_EQ(LineTexts(*text), (Texts{"aaa\n", "bbb ", "bbb\n"}));
}

// A tagged run takes its effect's font and is centred on its old box.
TEST(RichTextLayout, TaggedRunsTakeTheirEffectsFontCentredOnTheirOldBox) {
    FixedWidthText text;
    KTRichTextTagIdList ids;
    ids.Add(3);
    text.ReplaceRuns(Chain({{"ab", SharedLook(text, [&](Style& s) { s.SetTagIds(ids); })}}));
    text.SetSize(100, 0);
    // The pointer is kept through the effect's coming and going: both change the laid-out run in
    // place.
    const KTRichTextRun* run = text.GetLines()[0].firstRun;
    const int32_t oldY = run->y;
    const int32_t oldHeight = run->height;
    Style large;
    large.SetFontSize(36);
    text.AddTagEffectStyle(3, large);
    EXPECT_EQ(run->font->GetLogFont().lfHeight, -MulDiv(36, text.GetResolution(), 72));
    // Half the change in height goes above and half below: a run growing from 20 to 60 would start
    // 20 higher.
    EXPECT_EQ(run->y, oldY + (oldHeight - run->height) / 2);
    EXPECT_EQ(run->x, 0);
    text.RemoveTagEffectStyle(3);
    EXPECT_EQ(run->font->GetLogFont().lfHeight, -MulDiv(12, text.GetResolution(), 72));
}

} // namespace
