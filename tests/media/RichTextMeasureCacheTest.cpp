/*
 * Lays out the same runs in two engines, one that may reuse kept text measurements and one that
 * measures afresh, and expects both to place everything alike. Each case fills both engines and
 * sets their width; the results become rows of text that are compared, and compared again after
 * words are inserted at the end. The second test leaves the engine out and drives the cache
 * directly with a run and two fonts made by hand, changing the run step by step to find where a
 * kept measurement stops serving.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "media/KTRichTextFontItem.h"
#include "media/KTRichTextMeasureCache.h"
#include "tests/media/RichTextRuns.h"
#include "tests/support/TestGraphicsHost.h"

namespace {

using Style = KTRichTextStyle;

// An engine that asks the measuring context every time it measures.
class PlainlyMeasuredText : public KTRichText {
public:
    PlainlyMeasuredText() { KeepMeasurements(false); }
};

// Everything the layout decided, a line to a row: where the line stands, then
// each run's text, box, extra space and extents.
std::vector<std::string> Placement(KTRichText& text) {
    std::vector<std::string> rows;
    const std::vector<KTRichTextLine>& lines = text.GetLines();
    for (size_t line = 0; line < lines.size(); ++line) {
        std::ostringstream row;
        row << lines[line].top << " " << lines[line].ascent << " " << lines[line].descent << ":";
        for (const KTRichTextRun* run = lines[line].firstRun; run != text.GetLineEnd(int32_t(line)); run = run->next) {
            // The font's height goes into the row too, so a run laid out in the wrong font shows
            // even where its box comes out the same.
            row << " [" << run->GetText() << "] " << run->x << "," << run->y << " " << run->width << "x"
                << run->height << " +" << run->extraSpace << " " << run->font->GetLogFont().lfHeight;
            for (int32_t extent : run->extents)
                row << " " << extent;
        }
        rows.push_back(row.str());
    }
    return rows;
}

// The filling is a function and not a list of runs because looks are shared styles of the engine
// they are made in, so each of the two engines has to build its own.
struct LayoutCase {
    const char* name;
    int32_t width;
    // Fills the engine with runs in looks of its own.
    std::function<void(KTRichText&)> fill;
};

const char* const Words = "measures every run once and again when the line is known; ";

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

void Paragraphs(KTRichText& text, int32_t alignment) {
    // Puts the alignment into every look: a run that goes on a paragraph takes the paragraph
    // attributes of its first run, and the paragraphs below start in different looks.
    const auto look = [&](const std::function<void(Style&)>& change) {
        return SharedLook(text, [&](Style& s) {
            s.SetAlignment(alignment);
            change(s);
        });
    };
    const Style* plain = look([](Style&) {});
    const Style* bold = look([](Style& s) { s.SetBold(true); });
    const Style* italic = look([](Style& s) { s.SetItalic(true); });
    const Style* large = look([](Style& s) { s.SetFontSize(18); });
    // Three paragraphs: one of four runs in four looks, one with a space before its line feed, and
    // one whose first word has 35 letters, so that a narrow line has to break inside it.
    text.ReplaceRuns(Chain({{"Runs of ", plain}, {"several looks ", bold}, {Repeated(Words, 3), italic},
                            {"in one paragraph\n", large}, {Repeated(Words, 2) + "ends here \n", plain},
                            {"wordswithoutaspacebreakwheretheline is full", bold}}));
}

const LayoutCase Cases[] = {
    {"justified", 230, [](KTRichText& t) { Paragraphs(t, Style::AlignJustified); }},
    {"left", 230, [](KTRichText& t) { Paragraphs(t, Style::AlignLeft); }},
    {"right", 230, [](KTRichText& t) { Paragraphs(t, Style::AlignRight); }},
    {"centred", 230, [](KTRichText& t) { Paragraphs(t, Style::AlignCentre); }},
    {"narrower than a character", 4, [](KTRichText& t) { Paragraphs(t, Style::AlignJustified); }},
    {"tab stops of each kind", 400,
     [](KTRichText& t) {
         const Style* stops = SharedLook(t, [](Style& s) {
             s.SetAlignment(Style::AlignJustified);
             s.SetTabStops({{Style::TabLeft, 40}, {Style::TabRight, 150}, {Style::TabCentre, 220},
                            {Style::TabDecimal, 300}});
         });
         t.ReplaceRuns(Chain({{"a\tright\tcentre\t12.50 and words after the stops " + Repeated(Words, 2), stops},
                              {"\t\t\n", stops}, {"\tlone tab\n", stops}}));
     }},
    {"right-aligned lines led by tabs", 230,
     [](KTRichText& t) {
         const Style* stops = SharedLook(t, [](Style& s) {
             s.SetAlignment(Style::AlignRight);
             s.SetTabStops({{Style::TabLeft, 40}, {Style::TabRight, 150}});
         });
         t.ReplaceRuns(
             Chain({{"\tled by a tab " + Repeated(Words, 2) + "\n", stops}, {"\t\tat the right stop\n", stops}}));
     }},
    {"sub- and superscript, bullets and indents", 200,
     [](KTRichText& t) {
         const Style* bullet = SharedLook(t, [](Style& s) {
             s.SetBullet(true);
             s.SetAlignment(Style::AlignJustified);
             s.SetFirstLineIndent(12);
             s.SetLeftIndent(6);
             s.SetRightIndent(9);
         });
         // These two set no paragraph attributes; going on the first run's paragraph, they take
         // its bullet, indents and alignment.
         const Style* sub = SharedLook(t, [](Style& s) { s.SetSubscript(true); });
         const Style* super = SharedLook(t, [](Style& s) { s.SetSuperscript(true); });
         t.ReplaceRuns(Chain({{Repeated(Words, 2), bullet}, {"low ", sub}, {"high ", super}, {Words, bullet}}));
     }},
    {"tagged runs wearing effects", 230,
     [](KTRichText& t) {
         KTRichTextTagIdList ids;
         ids.Add(7);
         const Style* tagged = SharedLook(t, [&](Style& s) {
             s.SetTagIds(ids);
             s.SetAlignment(Style::AlignJustified);
         });
         t.ReplaceRuns(Chain({{Words, tagged}, {Repeated(Words, 2)}, {"tagged at the end ", tagged}}));
         Style large;
         large.SetFontSize(20);
         large.SetBold(true);
         // Added after the runs, the effect changes the font the tagged runs are measured in while
         // their own style stays as it is.
         t.AddTagEffectStyle(7, large);
     }},
};

// Whatever the layout measures twice must lay out as measuring it afresh
// does: before and after an edit that lays out one paragraph again.
TEST(RichTextMeasureCache, KeptMeasurementsLayOutAsMeasuringEveryTimeDoes) {
    TestGraphicsHost host;
    for (const LayoutCase& c : Cases) {
        SCOPED_TRACE(c.name);
        KTRichText kept;
        PlainlyMeasuredText plain;
        for (KTRichText* text : {static_cast<KTRichText*>(&kept), static_cast<KTRichText*>(&plain)}) {
            c.fill(*text);
            text->SetSize(c.width, 0);
        }
        EXPECT_EQ(Placement(kept), Placement(plain));
        for (KTRichText* text : {static_cast<KTRichText*>(&kept), static_cast<KTRichText*>(&plain)}) {
            // The insertion goes into the last paragraph, so the comparison after it also covers
            // the paragraphs the edit left alone.
            text->SetCaret(text->GetLength());
            text->InsertString("inserted words, and more of them");
        }
        EXPECT_EQ(Placement(kept), Placement(plain));
    }
}

// Of "abc" only "ab" fitted: "ab" and "a" measure as kept where they fit,
// "abc", another text or another font do not.
TEST(RichTextMeasureCache, AMeasurementServesTheTextOrItsStartInTheSameFontWhereItFits) {
    // Both fonts come from the same empty description, yet count as different: the check with
    // other below expects nothing.
    KTRichTextFontItem font(LOGFONTA{}), other(LOGFONTA{});
    KTRichTextRun run("abc", 3, nullptr);
    run.font = &font;
    KTRichTextMeasureCache cache;
    EXPECT_EQ(cache.Find(run, 2, 100), nullptr);
    // The widths are running totals: "a" ends at 5 and "ab" at 11. The 2 says how many characters
    // fitted, so the third entry is not kept, and 14 is the height.
    cache.Keep(run, {5, 11, 0}, 2, 14);
    EXPECT_EQ(cache.Find(run, 3, 100), nullptr);
    run.text = "ab";
    // A width of 11 is just enough for "ab"; at 10, below, the same run finds nothing.
    const KTRichTextMeasureCache::Measurement* kept = cache.Find(run, 2, 11);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->widths, (std::vector<int>{5, 11}));
    EXPECT_EQ(kept->height, 14);
    EXPECT_EQ(cache.Find(run, 2, 10), nullptr);
    run.text = "a";
    EXPECT_NE(cache.Find(run, 1, 5), nullptr);
    run.text = "ac";
    EXPECT_EQ(cache.Find(run, 2, 100), nullptr);
    run.text = "ab";
    run.font = &other;
    EXPECT_EQ(cache.Find(run, 2, 100), nullptr);
    // With the first font back the run would match again, so only Clear can account for the empty
    // answer.
    run.font = &font;
    cache.Clear();
    EXPECT_EQ(cache.Find(run, 2, 100), nullptr);
}

} // namespace
