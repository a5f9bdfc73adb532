/*
 * Checks the layout with real fonts, where KTRichText measures its own text instead of counting 10
 * pixels a character. Expected widths come from GetTextExtentPoint32A with the very font the run
 * was given, so the tests hold for whichever font the mapper picks. The last test calls the
 * measuring functions directly, inside and outside a measuring scope.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "graphics/VRSMemoryDC.h"
#include "graphics/VRSSelectedObject.h"
#include "media/KTRichTextFontItem.h"
#include "tests/media/RichTextRuns.h"

namespace {

using Style = KTRichTextStyle;
using Texts = std::vector<std::string>;

// Times New Roman measures as Liberation Serif in the test prefix.
std::unique_ptr<KTRichText> MakeText(const std::string& text, int32_t width, int32_t alignment = Style::AlignLeft) {
    auto engine = std::make_unique<KTRichText>();
    Style style;
    style.SetAlignment(alignment);
    engine->SetDefaultStyle(style);
    engine->ReplaceRuns(Chain({{text}}));
    engine->SetSize(width, 0);
    return engine;
}

int32_t Extent(HFONT font, const char* text) {
    VRSMemoryDC dc(nullptr);
    // Declared after the context, so it is destroyed before it.
    VRSSelectedObject selected;
    selected.Select(dc.Get(), font, false);
    SIZE size{};
    GetTextExtentPoint32A(dc.Get(), text, int(std::strlen(text)), &size);
    return size.cx;
}

TEST(RichTextMappedFont, RunsMeasureAsThePlatformMeasuresTheirText) {
    auto text = MakeText("Hello world", 1000);
    const KTRichTextRun* run = text->GetLines()[0].firstRun;
    ASSERT_NE(run->font, nullptr);
    const int32_t width = Extent(run->font->GetFont(), "Hello world");
    EXPECT_GT(width, 0);
    EXPECT_EQ(run->width, width);
    EXPECT_EQ(run->extents.size(), 11u);
    // The extents add up from the start of the run: entry 4 is the width of the first five
    // characters, and there is one entry for each of the 11, none for the paragraph end.
    EXPECT_EQ(run->extents[4], Extent(run->font->GetFont(), "Hello"));
    EXPECT_EQ(run->height, run->font->GetMetrics().tmHeight);
}

TEST(RichTextMappedFont, LinesBreakAtTheMeasuredWidth) {
    auto probe = MakeText("x", 100);
    HFONT font = probe->GetLines()[0].firstRun->font->GetFont();
    // The room ends inside "world", so the line must go back to the space instead of cutting the
    // word where it stops fitting.
    const int32_t room = Extent(font, "Hello wor");
    auto text = MakeText("Hello world", room);
    EXPECT_EQ(LineTexts(*text), (Texts{"Hello ", "world\n"}));
    auto tabs = MakeText("\ta\tb", 1000);
    const KTRichTextRun* first = tabs->GetLines()[0].firstRun;
    EXPECT_EQ(first->x, 30);
    // "a" starts at 30 and ends short of 60, so its exact width doesn't matter.
    EXPECT_EQ(first->next->x, 60);
}

// Justification widens the spaces until the line fills the room exactly.
TEST(RichTextMappedFont, AJustifiedLineFillsTheRoom) {
    auto text = MakeText("Some words that fill more than one line of the box", 150, Style::AlignJustified);
    ASSERT_GE(text->GetLineCount(), 3);
    // The last line is left out, since it ends the paragraph and isn't widened.
    for (int32_t line = 0; line + 1 < int32_t(text->GetLines().size()); ++line) {
        // Only lines of a single run are checked: there the run's own right edge is the line's.
        if (text->GetLines()[size_t(line)].firstRun->next == text->GetLineEnd(line)) {
            SCOPED_TRACE(line);
            const KTRichTextRun* run = text->GetLines()[size_t(line)].firstRun;
            EXPECT_GT(run->extraSpace, 0);
            EXPECT_EQ(run->x + run->width, 150);
        }
    }
}

TEST(RichTextMappedFont, ASuperscriptRunIsSetSmaller) {
    KTRichText text;
    const Style* superscript = SharedLook(text, [](Style& s) { s.SetSuperscript(true); });
    text.ReplaceRuns(Chain({{"a"}, {"b", superscript}}));
    text.SetSize(100, 0);
    const KTRichTextRun* normal = text.GetLines()[0].firstRun;
    const KTRichTextRun* raised = normal->next;
    // 7 points is 12 * 6 / 10 in whole points.
    EXPECT_EQ(raised->font->GetLogFont().lfHeight, -MulDiv(7, text.GetResolution(), 72));
    EXPECT_LT(raised->font->GetMetrics().tmHeight, normal->font->GetMetrics().tmHeight);
    // y grows downward, so the smaller value is the higher run.
    EXPECT_LT(raised->y, normal->y);
}

} // namespace

namespace {

// Measuring opens one context for nested operations and keeps it until the
// outermost ends; a run can be measured outside them too.
TEST(RichTextMappedFont, MeasuringWorksNestedAndOutsideAMeasuringScope) {
    auto text = MakeText("Hello", 1000);
    KTRichTextRun& run = *text->GetLines()[0].firstRun;
    const int32_t width = run.width;
    text->BeginMeasure();
    text->BeginMeasure();
    text->EndMeasure();
    // The inner scope has ended but the outer is still open. Clearing the width shows that
    // MeasureRun writes it anew rather than leaving the layout's value.
    run.width = 0;
    EXPECT_EQ(text->MeasureRun(run, KTRichText::UnlimitedWidth), 5);
    EXPECT_EQ(run.width, width);
    text->EndMeasure();
    run.width = 0;
    EXPECT_EQ(text->MeasureRun(run, KTRichText::UnlimitedWidth), 5);
    EXPECT_EQ(run.width, width);
    // A room of one character fits one.
    EXPECT_EQ(text->MeasureRun(run, run.extents[0]), 1);
}

} // namespace
