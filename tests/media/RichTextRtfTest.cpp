/*
 * Reads short RTF texts into an engine and checks the characters and styles that come out, then
 * writes runs as RTF and checks the words, tables and escapes. The reading tests find the run that
 * holds a given letter and test its style; the writing tests cut the output into its runs, each
 * with its formatting words and its text. The last test joins both directions: what is written
 * must read back with the same text and the same look for each run, the final paragraph end aside.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>

#include "tests/media/FixedWidthText.h"
#include "tests/media/RichTextRuns.h"

namespace {

using Style = KTRichTextStyle;
using Texts = std::vector<std::string>;

// Each text gets an engine of its own, which the caller owns. A refused text is reported and the
// engine still returned, since ASSERT_TRUE would need a function without a result.
std::unique_ptr<FixedWidthText> Read(const std::string& rtf, bool ignoreIds = false) {
    auto text = std::make_unique<FixedWidthText>();
    EXPECT_TRUE(text->SetRtf(KTString(rtf.data(), int32_t(rtf.size())), ignoreIds)) << rtf;
    return text;
}

std::string Written(const KTRichText& text, bool omitIds = false) {
    KTString rtf;
    EXPECT_TRUE(text.GetRtf(rtf, omitIds));
    return std::string(rtf.CStr(), size_t(rtf.GetLength()));
}

// The run of the text that holds the characters.
const KTRichTextRun& RunOf(const KTRichText& text, const std::string& characters) {
    // Only characters within one run are found, and the first such run counts. The result refers
    // into the engine, which has to outlive it.
    for (const KTRichTextRun* run = text.GetFirstRun(); run; run = run->next)
        if (std::string(run->GetText()).find(characters) != std::string::npos)
            return *run;
    ADD_FAILURE() << "no run holds " << characters;
    return *text.GetFirstRun();
}

// Pixels from twips at the engine's resolution, as the reader converts.
int32_t Pixels(const KTRichText& text, int32_t twips) {
    // Adds half of 1440 and cuts toward zero. At 96 dots an inch 720 twips give 69840 / 1440, so
    // 48, and -360 give -33840 / 1440, so -23.
    return (text.GetResolution() * twips + 720) / 1440;
}

TEST(RichTextRtf, TextIsReadWithItsGroupsAndSpecialCharacters) {
    struct TextCase {
        const char* name;
        std::string rtf;
        std::string text; // every character, the final paragraph end included
    };
    // The engine adds its own paragraph end, so "a\par b\par" gives "a\nb\n\n", two ends read and
    // one added. One space after a word belongs to the word: of the two after \b0 only the second
    // is text. Braces are still matched inside a skipped group, but the escaped one in the pict
    // case does not close it.
    const TextCase cases[] = {
        {"plain text", "{\\rtf1 hello}", "hello\n"},
        {"line breaks in the input are skipped", "{\\rtf1 he\r\nllo}", "hello\n"},
        {"groups", "{\\rtf1 a{\\b b}c}", "abc\n"},
        {"a space after a group's end is skipped", "{\\rtf1 {\\b a} b}", "ab\n"},
        {"paragraphs", "{\\rtf1 a\\par b\\par}", "a\nb\n\n"},
        {"a word's space ends it", "{\\rtf1\\b a\\b0  b}", "a b\n"},
        {"hex escapes", "{\\rtf1 \\'41\\'e9\\'7a}", "A\xe9z\n"},
        {"\\'00 is dropped", "{\\rtf1 a\\'00b}", "ab\n"},
        {"escaped braces and backslash", "{\\rtf1 \\{a\\}\\\\}", "{a}\\\n"},
        {"tab", "{\\rtf1 a\\tab b}", "a\tb\n"},
        {"dashes and the hard space", "{\\rtf1 \\emdash\\endash\\_\\~}", "--- \n"},
        {"quotes", "{\\rtf1 \\lquote\\rquote\\ldblquote\\rdblquote}", "''\"\"\n"},
        {"ansi and unknown words are nothing", "{\\rtf1\\ansi\\deff0\\foo12 \\bar x}", "x\n"},
        {"a \\* group is skipped whole", "{\\rtf1 a{\\*\\generator {nested} x}b}", "ab\n"},
        {"an info group is skipped whole", "{\\rtf1 a{\\info{\\title t}{\\author u}}b}", "ab\n"},
        {"stylesheet and pict are skipped", "{\\rtf1 {\\stylesheet{\\s0 Normal;}}a{\\pict 0a0b\\}}b}", "ab\n"},
        {"font and colour tables hold no text", "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1;}x}", "x\n"},
        {"the version need not be given", "{\\rtf\\b x}", "x\n"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AllText(*Read(c.rtf)), c.text);
    }
}

// An RTF text and what the style of the run holding x must hold.
struct LookCase {
    const char* name;
    std::string rtf;
    std::function<bool(const Style&)> holds;
};

// The style is that of the first run holding an x. The x of a control word such as \tx does not
// count, as it leaves no text in a run.
void ExpectLooks(const std::vector<LookCase>& cases) {
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = Read(c.rtf);
        EXPECT_TRUE(c.holds(*RunOf(*text, "x").style));
    }
}

TEST(RichTextRtf, CharacterWordsSetTheLookOfTheTextAfterThem) {
    // \fs counts half points, so 25 gives 12, cut down. Colours keep red in the lowest byte, so
    // \red9\green8\blue7 gives 0x070809. A word that names no table entry, or \fs with no number,
    // leaves the look as it was: \fs40\fs stays at 20 points.
    ExpectLooks({
        {"\\b", "{\\rtf1\\b x}", [](const Style& s) { return s.GetBold().value; }},
        {"\\b1", "{\\rtf1\\b1 x}", [](const Style& s) { return s.GetBold().value; }},
        {"\\b0", "{\\rtf1\\b\\b0 x}", [](const Style& s) { return !s.GetBold().value; }},
        {"\\i and \\ul", "{\\rtf1\\i\\ul x}", [](const Style& s) { return s.GetItalic().value && s.GetUnderline().value; }},
        {"\\dn", "{\\rtf1\\dn6 x}", [](const Style& s) { return s.GetSubscript().value; }},
        {"\\up0", "{\\rtf1\\up0 x}", [](const Style& s) { return !s.GetSuperscript().value; }},
        {"\\fs25 is 12 points", "{\\rtf1\\fs25 x}", [](const Style& s) { return s.GetFontSize().value == 12; }},
        {"\\fs without a parameter is nothing", "{\\rtf1\\fs40\\fs x}", [](const Style& s) { return s.GetFontSize().value == 20; }},
        {"\\f from the font table", "{\\rtf1{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss\\fcharset0 Arial;}}\\f1 x}",
         [](const Style& s) { return s.GetFontName().value == "Arial"; }},
        {"a font entry's \\* group is skipped", "{\\rtf1{\\fonttbl{\\f3{\\*\\panose 02}Courier;}}\\f3 x}",
         [](const Style& s) { return s.GetFontName().value == "Courier"; }},
        {"an unnamed font is Times New Roman", "{\\rtf1{\\fonttbl{\\f4;}}\\f0\\f4 x}",
         [](const Style& s) { return s.GetFontName().value == "Times New Roman"; }},
        {"\\f of no entry is nothing", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\f9 x}",
         [](const Style& s) { return s.GetFontName().value == "Arial"; }},
        {"the red \\cf1", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 x}",
         [](const Style& s) { return s.GetTextColour().value == 0x0000FF; }},
        {"the empty first colour is black", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\cf0 x}",
         [](const Style& s) { return s.GetTextColour().value == 0; }},
        {"a colour of some words: the others 0", "{\\rtf1{\\colortbl\\green128;}\\cf0 x}",
         [](const Style& s) { return s.GetTextColour().value == 0x008000; }},
        {"\\cf of no entry is nothing", "{\\rtf1{\\colortbl;}\\cf5 x}", [](const Style& s) { return s.GetTextColour().value == 0; }},
        {"\\cb", "{\\rtf1{\\colortbl;\\blue255;}\\cb1 x}",
         [](const Style& s) { return !s.GetBackground().value.none && s.GetBackground().value.colour == 0xFF0000; }},
        {"\\shad", "{\\rtf1{\\colortbl;\\red9\\green8\\blue7;}\\shad1 x}",
         [](const Style& s) { return !s.GetShadow().value.none && s.GetShadow().value.colour == 0x070809; }},
        {"\\plain", "{\\rtf1{\\colortbl\\red10;}\\b\\i\\ul\\up\\cb0\\shad0\\id4\\plain x}", [](const Style& s) {
             // After \plain the text colour is that of table entry 0, here \red10 and so 10, and
             // not simply black. Background and shadow go to none, though \cb0 and \shad0 named
             // that same entry.
             return !s.GetBold().value && !s.GetItalic().value && !s.GetUnderline().value && !s.GetSuperscript().value &&
                    s.GetTextColour().value == 10 && s.GetBackground().value.none && s.GetShadow().value.none &&
                    s.GetTagIds().value.GetCount() == 0;
         }},
        {"\\id", "{\\rtf1\\id5\\id9 x}", [](const Style& s) {
             return s.GetTagIds().value.GetCount() == 2 && s.GetTagIds().value.Contains(5) &&
                    s.GetTagIds().value.Contains(9);
         }},
        {"an id of 2^31 and above, written signed", "{\\rtf1\\id-2147483648 x}",
         [](const Style& s) { return s.GetTagIds().value.Contains(0x80000000u); }},
    });
}

TEST(RichTextRtf, BoldInsideABoldGroupOnly) {
    // The closing brace brings back the look from before the group, so c is plain again without a
    // \b0.
    auto text = Read("{\\rtf1 a{\\b b}c}");
    EXPECT_FALSE(RunOf(*text, "a").style->GetBold().value);
    EXPECT_TRUE(RunOf(*text, "b").style->GetBold().value);
    EXPECT_FALSE(RunOf(*text, "c").style->GetBold().value);
}

TEST(RichTextRtf, IdsAreDroppedWhenIgnored) {
    auto text = Read("{\\rtf1 a{\\id5 b}c}", true);
    KTRichTextTagIdList ids;
    text->CollectTagIds(ids);
    EXPECT_EQ(ids.GetCount(), 0);
    auto kept = Read("{\\rtf1 a{\\id5 b}c}");
    kept->CollectTagIds(ids);
    EXPECT_EQ(ids.GetCount(), 1);
    EXPECT_FALSE(RunOf(*kept, "a").style->GetTagIds().value.Contains(5));
    EXPECT_TRUE(RunOf(*kept, "b").style->GetTagIds().value.Contains(5));
}

TEST(RichTextRtf, ParagraphWordsSetTheParagraphOfTheTextAfterThem) {
    FixedWidthText engine;
    const int32_t dpi = engine.GetResolution();
    // The sign of \sl decides its unit. At 96 dots an inch \sl-240 gives (720 + 23040) / -1440, so
    // -16 pixels. A positive value becomes a share of 1024, measured against 24 twips for each
    // point: at 12 points 576 * 1024 / 288 is 2048, double spacing.
    ExpectLooks({
        {"\\qc", "{\\rtf1\\qc x}", [](const Style& s) { return s.GetAlignment().value == Style::AlignCentre; }},
        {"\\qj then \\ql", "{\\rtf1\\qj\\ql x}", [](const Style& s) { return s.GetAlignment().value == Style::AlignLeft; }},
        {"\\qr", "{\\rtf1\\qr x}", [](const Style& s) { return s.GetAlignment().value == Style::AlignRight; }},
        {"\\li, \\ri, \\fi", "{\\rtf1\\li1440\\ri720\\fi-360 x}", [&](const Style& s) {
             return s.GetLeftIndent().value == Pixels(engine, 1440) && s.GetRightIndent().value == Pixels(engine, 720) &&
                    s.GetFirstLineIndent().value == Pixels(engine, -360);
         }},
        {"a negative \\sl is a distance", "{\\rtf1\\sl-240 x}",
         [&](const Style& s) { return s.GetLineSpacing().value == (720 + dpi * 240) / -1440; }},
        {"a positive \\sl is a share of the font's height", "{\\rtf1\\fs24\\sl576 x}",
         [](const Style& s) { return s.GetLineSpacing().value == 576 * 1024 / (12 * 24); }},
        {"tab stops of each kind", "{\\rtf1\\tx720\\tqr\\tx2880\\tqc\\tx1440\\tqdec\\tx2160 x}", [&](const Style& s) {
             // The stops come out ordered by position, though the text names 2880 before 1440 and
             // 2160. A kind word goes with the \tx after it, and the first stop, having none, is a
             // left one.
             const Style::TabStopList expected = {{Style::TabLeft, Pixels(engine, 720)},
                                                  {Style::TabCentre, Pixels(engine, 1440)},
                                                  {Style::TabDecimal, Pixels(engine, 2160)},
                                                  {Style::TabRight, Pixels(engine, 2880)}};
             return s.GetTabStops().value == expected;
         }},
        {"\\bullet", "{\\rtf1\\bullet x}", [](const Style& s) { return s.GetBullet().value; }},
        {"\\pard resets all but the spacing", "{\\rtf1\\qc\\li100\\tx100\\bullet\\sl-240\\pard x}", [&](const Style& s) {
             return s.GetAlignment().value == Style::AlignLeft && s.GetLeftIndent().value == 0 &&
                    s.GetTabStops().value.empty() && !s.GetBullet().value &&
                    s.GetLineSpacing().value == (720 + dpi * 240) / -1440;
         }},
    });
}

TEST(RichTextRtf, ATextThatIsNotRtfIsRefusedAndTheContentStays) {
    auto text = Read("{\\rtf1 kept}");
    // Even a space between the brace and \rtf1 refuses the text. One engine takes them all, so the
    // kept content has to survive each refusal in turn.
    for (const char* refused : {"", "{\\rt", "hello", "{ \\rtf1 x}", "\\rtf1 x}"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(text->SetRtf(refused, false));
        EXPECT_EQ(AllText(*text), "kept\n");
    }
}

TEST(RichTextRtf, ReadingReplacesTheContentAndKeepsTheSelectionWithinIt) {
    auto text = std::make_unique<FixedWidthText>();
    text->ReplaceRuns(Chain({{"a long old text"}}));
    text->SetCaret(20);
    ASSERT_TRUE(text->SetRtf("{\\rtf1 new}", false));
    EXPECT_EQ(AllText(*text), "new\n");
    // Reading leaves the layout to be done later. The caret, set past all that the new text holds,
    // has to be pulled back.
    EXPECT_TRUE(text->IsLayoutStale());
    int32_t caret = -1;
    EXPECT_TRUE(text->GetCaret(caret));
    EXPECT_EQ(caret, 5);
}

TEST(RichTextRtf, ASimpleTextIsWrittenInFull) {
    FixedWidthText text;
    text.ReplaceRuns(Chain({{"a{b}\\c"}}));
    // Single spacing, 1024, for 12 points at 24 twips each: the result is 288, the reverse of what
    // reading does with a positive \sl.
    const int32_t spacing = 12 * 1024 * 24 / 1024;
    // The final paragraph end is not written, as reading adds it back, and no \cf appears, as
    // \plain already picks colour 0.
    EXPECT_EQ(Written(text), "{\\rtf1\\ansi\\deff0\n"
                             "{\\fonttbl{\\f0 Times New Roman;}}\n"
                             "{\\colortbl\\red0\\green0\\blue0;}\n"
                             "\\plain\\f0\\fs24 \\pard\\ql\\sl" +
                                 std::to_string(spacing) + "\\li0\\ri0\\fi0 a\\{b\\}\\\\c}");
}

// The formatting words of each run, up to the space that ends them, and the
// text after them.
std::vector<std::pair<std::string, std::string>> WrittenRuns(const std::string& rtf) {
    // Each written run starts with \plain, so the text is cut there, and the last piece loses the
    // brace that closes the document.
    std::vector<std::pair<std::string, std::string>> runs;
    for (size_t at = rtf.find("\\plain"); at != std::string::npos;) {
        const size_t next = rtf.find("\\plain", at + 1);
        std::string run = rtf.substr(at, next == std::string::npos ? rtf.size() - 1 - at : next - at);
        size_t space = run.find(' ');
        // Paragraph words follow the character words after a space of their own: in
        // "\plain\f0\fs24 \pard\ql\sl288 a" the first space is passed over and the second ends the
        // words. Just that one space is dropped, so text starting with a space keeps its own.
        if (run.compare(space + 1, 5, "\\pard") == 0)
            space = run.find(' ', space + 1);
        runs.emplace_back(run.substr(0, space), run.substr(space + 1));
        at = next;
    }
    return runs;
}

bool HasWord(const std::string& words, const std::string& word) {
    // A letter after the match means a longer word, so \b is not found in \bullet. A digit does
    // not, so \b0 counts as \b. The end is tested first to keep the index in range, and the cast
    // is there because isalpha is undefined for a negative char.
    for (size_t at = words.find(word); at != std::string::npos; at = words.find(word, at + 1))
        if (at + word.size() == words.size() || !std::isalpha(static_cast<unsigned char>(words[at + word.size()])))
            return true;
    return false;
}

TEST(RichTextRtf, TheBoldWordIsWrittenBetweenWordsWithoutBold) {
    FixedWidthText text;
    const Style* bold = SharedLook(text, [](Style& s) { s.SetBold(true); });
    text.ReplaceRuns(Chain({{"one "}, {"bold", bold}, {" two"}}));
    const auto runs = WrittenRuns(Written(text));
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].second, "one ");
    EXPECT_FALSE(HasWord(runs[0].first, "\\b"));
    EXPECT_EQ(runs[1].second, "bold");
    EXPECT_TRUE(HasWord(runs[1].first, "\\b"));
    EXPECT_EQ(runs[2].second, " two");
    // No \b0 is needed to end the bold: the \plain that opens this run resets the look.
    EXPECT_FALSE(HasWord(runs[2].first, "\\b"));
}

TEST(RichTextRtf, TablesAreWrittenFontsHighestFirstAndColoursInRunOrder) {
    FixedWidthText text;
    const Style* arial = SharedLook(text, [](Style& s) {
        s.SetFontName("Arial");
        s.SetTextColour(0x0000FF);
        s.SetBackground(0x00FF00, false);
    });
    text.ReplaceRuns(Chain({{"a"}, {"b", arial}}));
    const std::string rtf = Written(text);
    // The first run's font gets the highest number and stands first, so Times New Roman is 1 and
    // Arial 0. Colours are numbered as the runs use them, after black at 0: the red text is 1, the
    // green background 2.
    EXPECT_NE(rtf.find("{\\fonttbl{\\f1 Times New Roman;}{\\f0 Arial;}}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}"),
              std::string::npos)
        << rtf;
    const auto runs = WrittenRuns(rtf);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(HasWord(runs[1].first, "\\cf1"));
    EXPECT_TRUE(HasWord(runs[1].first, "\\cb2"));
    EXPECT_TRUE(HasWord(runs[1].first, "\\f0"));
    EXPECT_FALSE(HasWord(runs[0].first, "\\cf0"));
}

TEST(RichTextRtf, IdsAreWrittenSignedUnlessOmitted) {
    FixedWidthText text;
    KTRichTextTagIdList ids;
    ids.Add(0x80000000u);
    const Style* tagged = SharedLook(text, [&](Style& s) { s.SetTagIds(ids); });
    text.ReplaceRuns(Chain({{"a", tagged}}));
    // 0x80000000 taken as a signed 32-bit number is -2147483648. The space in the search makes
    // sure no digit follows.
    EXPECT_NE(Written(text).find("\\id-2147483648 "), std::string::npos);
    EXPECT_EQ(Written(text, true).find("\\id"), std::string::npos);
}

// A run's look as the values it reads as, whatever its mask.
std::string Look(const Style& s) {
    // Takes what each attribute reads as, because a style read from RTF may set an attribute that
    // the source left to the default.
    std::string look;
    for (bool on : {s.GetBold().value, s.GetItalic().value, s.GetUnderline().value, s.GetSubscript().value,
                    s.GetSuperscript().value, s.GetBullet().value, s.GetBackground().value.none, s.GetShadow().value.none})
        look += on ? '1' : '0';
    look += std::string(" ") + s.GetFontName().value.CStr();
    for (int64_t value : {int64_t(s.GetFontSize().value), int64_t(s.GetTextColour().value),
                          int64_t(s.GetBackground().value.colour), int64_t(s.GetShadow().value.colour),
                          int64_t(s.GetAlignment().value), int64_t(s.GetLineSpacing().value),
                          int64_t(s.GetLeftIndent().value), int64_t(s.GetRightIndent().value),
                          int64_t(s.GetFirstLineIndent().value)})
        look.append(" ").append(std::to_string(value));
    for (const Style::TabStop& stop : s.GetTabStops().value)
        look.append(" tab").append(std::to_string(stop.kind)).append("@").append(std::to_string(stop.position));
    // Ids in any order.
    const KTRichTextTagIdList ids = s.GetTagIds().value;
    std::vector<uint32_t> sorted;
    for (int32_t i = 0; i < ids.GetCount(); ++i)
        sorted.push_back(ids.Get(i));
    std::sort(sorted.begin(), sorted.end());
    for (uint32_t id : sorted)
        look.append(" id").append(std::to_string(id));
    return look;
}

std::vector<std::string> Looks(const KTRichText& text) {
    std::vector<std::string> looks;
    // Stops before the last run: the final paragraph end is not written, so its style cannot come
    // back. A text has at least that run, so the first one is followed without a check.
    for (const KTRichTextRun* run = text.GetFirstRun(); run->next; run = run->next)
        looks.push_back(Look(*run->style));
    return looks;
}

TEST(RichTextRtf, WrittenTextReadsBackWithItsTextStylesParagraphsAndIds) {
    struct TripCase {
        const char* name;
        std::function<void(Style&)> look;
    };
    KTRichTextTagIdList ids;
    ids.Add(12);
    // Above 2^31, so this id travels as -16 and has to come back unsigned.
    ids.Add(0xFFFFFFF0u);
    const TripCase cases[] = {
        {"bold, italic, underline", [](Style& s) { s.SetBold(true); s.SetItalic(true); s.SetUnderline(true); }},
        {"subscript", [](Style& s) { s.SetSubscript(true); }},
        {"superscript in 20 points", [](Style& s) { s.SetSuperscript(true); s.SetFontSize(20); }},
        {"a font", [](Style& s) { s.SetFontName("Courier New"); }},
        {"colours", [](Style& s) {
             s.SetTextColour(0x123456);
             s.SetBackground(0x00FF00, false);
             s.SetShadow(0x0000FF, false);
         }},
        {"tag ids", [&](Style& s) { s.SetTagIds(ids); }},
        {"centred, indented, spaced in pixels", [](Style& s) {
             s.SetAlignment(Style::AlignCentre);
             s.SetLeftIndent(10);
             s.SetRightIndent(20);
             s.SetFirstLineIndent(30);
             s.SetLineSpacing(-16);
         }},
        {"justified, double spaced, with a bullet", [](Style& s) {
             s.SetAlignment(Style::AlignJustified);
             // At the default 12 points this is written as \sl576, which reads back as 2048.
             s.SetLineSpacing(2048);
             s.SetBullet(true);
         }},
        {"tab stops", [](Style& s) {
             s.SetTabStops({{Style::TabLeft, 40}, {Style::TabRight, 100}, {Style::TabCentre, 150}, {Style::TabDecimal, 200}});
         }},
    };
    for (const TripCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixedWidthText text;
        const Style* styled = SharedLook(text, c.look);
        // The second run goes on the first one's paragraph and takes its paragraph attributes; the
        // third starts a paragraph, and only there do the alignment, indents, spacing, bullet and
        // stops of a case show.
        text.ReplaceRuns(Chain({{"plain {and} \\ "}, {"styled\n", styled}, {"\tnext paragraph", styled}}));
        auto read = Read(Written(text));
        EXPECT_EQ(AllText(*read), AllText(text));
        EXPECT_EQ(Looks(*read), Looks(text));
    }
}

} // namespace
