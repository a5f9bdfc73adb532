#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "media/KTRichTextRtfReader.h"
#include "tests/media/FixedWidthText.h"
#include "tests/media/RichTextRuns.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/ByteEdits.h"

namespace {

using Style = KTRichTextStyle;

// The characters of the runs read from the first length bytes of the text,
// the rest of it lying there to be read by mistake.
std::string ReadPrefix(const std::string& text, size_t length) {
    FixedWidthText engine;
    KTRichTextRtfReader reader(engine, engine.GetDefaultStyleEntry(), engine.GetDefaultStyleEntry(), false);
    KTRichTextRun* runs = reader.Read(text.data(), int32_t(length));
    std::string characters;
    for (const KTRichTextRun* run = runs; run; run = run->next)
        characters += run->GetText();
    KTRichTextRun::DeleteChain(runs);
    return characters;
}

// Each text is cut where the reading must stop; what follows the cut would
// show in the runs if it were read.
TEST(RichTextRtfDamage, EveryReadStopsAtTheTextsEnd) {
    struct CutCase {
        const char* name;
        std::string kept, beyond, read;
    };
    const CutCase cases[] = {
        {"a cut hex escape", "{\\rtf1 a\\'4", "1}", "a"},
        {"a hex escape without digits", "{\\rtf1 a\\'", "41}", "a"},
        {"a lone trailing backslash", "{\\rtf1 a\\", "{}", "a"},
        {"a group cut inside a skipped destination", "{\\rtf1 a{\\*\\gen x", "}b}", "a"},
        {"a skipped group cut after a backslash", "{\\rtf1 a{\\info\\", "}b}", "a"},
        {"a font table cut inside an entry", "{\\rtf1 {\\fonttbl{\\f0 Ari", "al;}}b}", ""},
        {"a colour table cut in a word", "{\\rtf1 {\\colortbl\\red25", "5;}b}", ""},
        {"parameter digits at the end", "{\\rtf1 a\\fs2", "4 b}", "a"},
        {"text at the end", "{\\rtf1 abc", "def}", "abc"},
        {"unbalanced braces", "{\\rtf1 {{{a", "}}}b}", "a"},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadPrefix(c.kept + c.beyond, c.kept.size()), c.read);
    }
    // A NUL byte in the text read is dropped, as runs end at a NUL.
    EXPECT_EQ(ReadPrefix(std::string("{\\rtf1 a\0b}", 11), 11), "ab");
}

// Damaged texts are read as far as they go: no crash, a content that writes
// again, and the parameters clamped to 32 bits.
TEST(RichTextRtfDamage, DamagedTextsReadAsFarAsTheyGo) {
    struct DamageCase {
        const char* name;
        std::string rtf;
        std::string text;
    };
    const DamageCase cases[] = {
        {"more closing braces than opening", "{\\rtf1 a}}}b}", "a\n"},
        {"no closing brace", "{\\rtf1 {\\b a", "a\n"},
        {"only the start", "{\\rtf", "\n"},
        {"a huge font size", "{\\rtf1\\fs99999999999999999999 a}", "a\n"},
        {"a huge negative spacing", "{\\rtf1\\sl-99999999999999 a}", "a\n"},
        {"huge indents and stops", "{\\rtf1\\li2147483647\\fi-2147483648\\tx99999999999 a}", "a\n"},
        {"a huge colour index", "{\\rtf1{\\colortbl;}\\cf4294967296 a}", "a\n"},
        {"a colour above a byte", "{\\rtf1{\\colortbl\\red999\\green-5;}\\cf0 a}", "a\n"},
        {"a word of many letters", "{\\rtf1\\" + std::string(5000, 'x') + " a}", "a\n"},
        {"deep groups", "{\\rtf1 " + std::string(20000, '{') + "a" + std::string(20000, '}') + "}", "a\n"},
        {"a minus without digits", "{\\rtf1\\b- a}", "- a\n"},
        {"a NUL ends the text, as it ends a string", std::string("{\\rtf1 a\0b}", 11), "a\n"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixedWidthText text;
        ASSERT_TRUE(text.SetRtf(KTString(c.rtf.data(), int32_t(c.rtf.size())), false));
        EXPECT_EQ(AllText(text), c.text);
        KTString written;
        EXPECT_TRUE(text.GetRtf(written, false));
    }
    FixedWidthText clamped;
    clamped.SetRtf("{\\rtf1\\fs99999999999999999999\\li99999999999\\id99999999999 a}", false);
    const Style& style = *clamped.GetFirstRun()->style;
    EXPECT_EQ(style.GetFontSize().value, INT32_MAX / 2);
    EXPECT_EQ(style.GetLeftIndent().value, (int64_t(clamped.GetResolution()) * INT32_MAX + 720) / 1440);
    EXPECT_TRUE(style.GetTagIds().value.Contains(uint32_t(INT32_MAX)));
}

// A styled text written as RTF and damaged at random with a fixed seed: every
// round reads without a crash, the content stays whole, and nothing is
// sized from what the damage made.
TEST(RichTextRtfDamage, RandomMutationsOfAValidTextReadSafely) {
    FixedWidthText source;
    const Style* look = SharedLook(source, [](Style& s) {
        s.SetBold(true);
        s.SetFontName("Arial");
        s.SetTextColour(0x0000FF);
        s.SetBackground(0x00FF00, false);
        s.SetAlignment(Style::AlignCentre);
        s.SetTabStops({{Style::TabRight, 100}});
        KTRichTextTagIdList ids;
        ids.Add(0x80000001u);
        s.SetTagIds(ids);
    });
    source.ReplaceRuns(Chain({{"plain {text} \\ with\n"}, {"styled\ttext\n", look}, {"and more"}}));
    KTString rtf;
    ASSERT_TRUE(source.GetRtf(rtf, false));
    const std::vector<uint8_t> valid(rtf.CStr(), rtf.CStr() + rtf.GetLength());
    const std::vector<uint8_t> favourites = {'{', '}', '\\', '\'', '-', '9', ' ', ';', 0};
    std::mt19937 random(20261224);
    FixedWidthText text;
    AllocationWatch watch;
    int read = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::vector<uint8_t> bytes = Mutated(valid, random, favourites);
        const KTString damaged(reinterpret_cast<const char*>(bytes.data()), int32_t(bytes.size()));
        if (text.SetRtf(damaged, round % 2 == 0)) {
            ++read;
            ASSERT_LE(text.GetLength() + 1, damaged.GetLength()) << "round " << round;
        }
        ASSERT_NE(text.GetFirstRun(), nullptr) << "round " << round;
        KTString written;
        ASSERT_TRUE(text.GetRtf(written, false)) << "round " << round;
    }
    EXPECT_GT(read, 1000);
    EXPECT_LT(watch.Largest(), size_t(64 * 1024));
}

} // namespace
