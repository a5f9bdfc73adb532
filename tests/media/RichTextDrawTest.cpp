#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/VRSRect.h"
#include "graphics/VRSDrawContext.h"
#include "media/KTRichTextFontItem.h"
#include "media/VRSDIBSectionCanvas.h"
#include "tests/media/FixedWidthText.h"
#include "tests/media/RichTextRuns.h"
#include "tests/support/TestGraphicsHost.h"

namespace {

using Style = KTRichTextStyle;

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Magenta = RGB(255, 0, 255);
constexpr int32_t Width = 200;
constexpr int32_t Height = 120;

// An engine whose laid-out runs of the text "[v]" show another text, as a
// text object's variable fields show their variables' values.
class ShowingText : public KTRichText {
public:
    void CopyRuns(const KTRichTextRun* first, KTRichTextRun*& copy, const KTRichTextRun* stop) override {
        KTRichText::CopyRuns(first, copy, stop);
        for (KTRichTextRun* run = copy; run; run = run->next)
            if (shown && std::string(run->GetText()) == "[v]") {
                run->modelLength = run->GetLength();
                run->text = KTString(shown);
            }
    }
    const char* shown = nullptr;
};

// The colour's own channels full, the others not: its ink on white, smoothed
// or not.
bool IsInkOf(COLORREF pixel, COLORREF colour) {
    const auto full = [](COLORREF c, int shift) { return ((c >> shift) & 0xFF) == 0xFF; };
    return pixel != White && full(pixel, 0) == full(colour, 0) && full(pixel, 8) == full(colour, 8) &&
           full(pixel, 16) == full(colour, 16);
}

// Text drawn in red at 28 points into a white 24-bit canvas.
class RichTextDraw : public testing::Test {
protected:
    void Make(const std::string& content, const std::function<void(Style&)>& look = {}) {
        Style style;
        style.SetFontSize(28);
        style.SetTextColour(Red);
        if (look)
            look(style);
        text.SetDefaultStyle(style);
        text.ReplaceRuns(Chain({{content}}));
        text.SetSize(Width, Height);
        text.Layout();
    }
    void Draw(const VRSRect& clip = VRSRect(0, 0, Width, Height)) { Draw(text, clip); }
    void Draw(KTRichText& engine, const VRSRect& clip = VRSRect(0, 0, Width, Height)) {
        Clear();
        engine.Draw(canvas.GetCanvas(), clip);
        GdiFlush();
    }
    void Clear() { std::memset(canvas.GetBits(), 0xFF, size_t(canvas.GetStride()) * Height); }
    COLORREF Pixel(int32_t x, int32_t y) const {
        const BYTE* p = static_cast<const BYTE*>(canvas.GetBits()) + y * canvas.GetStride() + 3 * x;
        return RGB(p[2], p[1], p[0]);
    }
    // The pixels of the colour inside (or, outside, beyond) the rect.
    int32_t Count(COLORREF colour, const VRSRect& rect, bool inside = true) const {
        int32_t count = 0;
        for (int32_t y = 0; y < Height; ++y)
            for (int32_t x = 0; x < Width; ++x)
                if (Pixel(x, y) == colour && rect.Contains(x, y) == inside)
                    ++count;
        return count;
    }
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> pixels;
        for (int32_t y = 0; y < Height; ++y)
            for (int32_t x = 0; x < Width; ++x)
                pixels.push_back(Pixel(x, y));
        return pixels;
    }
    // The first and last columns that hold the colour's ink, smoothed into
    // the white or not, between the rows; -1, -1 when none do.
    std::pair<int32_t, int32_t> InkColumns(COLORREF colour, int32_t top, int32_t bottom) const {
        std::pair<int32_t, int32_t> columns(-1, -1);
        for (int32_t x = 0; x < Width; ++x)
            for (int32_t y = std::max(top, 0); y < std::min(bottom, Height); ++y)
                if (IsInkOf(Pixel(x, y), colour)) {
                    columns.first = columns.first < 0 ? x : columns.first;
                    columns.second = x;
                }
        return columns;
    }
    // The ink of the run's character drawn alone where the run's widths put
    // it, as nothing but the platform draws it.
    std::pair<int32_t, int32_t> InkOfCharacterAlone(const KTRichTextRun& run, int32_t index) {
        Clear();
        VRSDrawContext& context = canvas.GetCanvas();
        context.SetBkMode(TRANSPARENT);
        context.SelectFont(run.font->GetFont());
        const COLORREF colour = run.style->GetTextColour().value;
        context.SetTextColour(colour);
        context.TextOut(run.x + (index > 0 ? run.extents[size_t(index - 1)] : 0), run.y, run.GetText() + index, 1);
        context.ReleaseFont();
        GdiFlush();
        return InkColumns(colour, run.y, run.y + run.height);
    }
    static VRSRect Box(const KTRichTextRun& run) {
        return VRSRect(run.x, run.y, run.x + run.width, run.y + run.height);
    }
    const KTRichTextRun& FirstRun() { return *text.GetLines()[0].firstRun; }
    // Arial at 12 points in red, as wide as the canvas.
    static void UseArial(KTRichText& engine) {
        Style plain;
        plain.SetFontName("Arial");
        plain.SetFontSize(12);
        plain.SetTextColour(Red);
        engine.SetDefaultStyle(plain);
        engine.SetSize(Width, Height);
    }
    // The engine's shared look of the default style changed by look, in the
    // colour.
    static const Style* ColouredLook(KTRichText& engine, COLORREF colour, const std::function<void(Style&)>& look) {
        return SharedLook(engine, [&](Style& s) {
            look(s);
            s.SetTextColour(colour);
        });
    }
    // Engines whose layout measures with the platform, and with widths of its
    // own, each character 8 pixels.
    struct EngineCase {
        const char* name;
        KTRichText& engine;
    };
    std::vector<EngineCase> Engines() {
        return {{"measured by the platform", text}, {"measured 8 pixels a character", fixedWidths}};
    }

    TestGraphicsHost host;
    VRSDIBSectionCanvas canvas{Width, Height, 24, true, nullptr};
    ShowingText text;
    FixedWidthText fixedWidths{8};
};

TEST_F(RichTextDraw, TextIsDrawnInItsColourInsideItsCell) {
    Make("HIH");
    Draw();
    const VRSRect box = Box(FirstRun());
    EXPECT_GT(Count(Red, box), 20);
    EXPECT_EQ(Count(White, box, false) , Width * Height - box.GetWidth() * box.GetHeight());
    // The middle of the I's stem, found from the extents.
    const int32_t stemX = box.left + (FirstRun().extents[0] + FirstRun().extents[1]) / 2;
    const int32_t middleY = box.top + text.GetLines()[0].ascent / 2 + 2;
    EXPECT_EQ(Pixel(stemX, middleY), Red);
}

TEST_F(RichTextDraw, ABackgroundFillsTheRunsBox) {
    Make("ab", [](Style& s) { s.SetBackground(Green, false); });
    Draw();
    const VRSRect box = Box(FirstRun());
    EXPECT_EQ(Pixel(box.left, box.top), Green);
    EXPECT_EQ(Pixel(box.right - 1, box.bottom - 1), Green);
    EXPECT_EQ(Pixel(box.right, box.top), White);
    EXPECT_EQ(Pixel(box.left, box.bottom), White);
}

// The shadow is the text's own shape moved by the offset, under the text.
TEST_F(RichTextDraw, AShadowIsTheTextMovedByTheOffset) {
    Make("H");
    Draw();
    std::vector<bool> glyph(Width * Height);
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x)
            glyph[size_t(y * Width + x)] = Pixel(x, y) == Red;
    Make("H", [](Style& s) { s.SetShadow(Blue, false); });
    text.SetShadowOffset(4, 5);
    Draw();
    int32_t shadow = 0;
    for (int32_t y = 5; y < Height; ++y) {
        for (int32_t x = 4; x < Width; ++x) {
            if (Pixel(x, y) != Blue)
                continue;
            ++shadow;
            EXPECT_TRUE(glyph[size_t((y - 5) * Width + x - 4)]) << x << "," << y;
        }
    }
    EXPECT_GT(shadow, 10);
}

TEST_F(RichTextDraw, ABulletIsAnEllipseLeftOfTheParagraphsFirstRun) {
    Make("a", [](Style& s) { s.SetBullet(true); });
    Draw();
    const KTRichTextRun& run = FirstRun();
    const TEXTMETRICA& metrics = run.font->GetMetrics();
    const int32_t side = metrics.tmAscent + metrics.tmDescent;
    const int32_t top = text.GetLines()[0].top;
    EXPECT_EQ(run.x, side);
    EXPECT_EQ(Pixel(side / 2, top + side / 2), Red);
    EXPECT_EQ(Pixel(side / 3 - 1, top + side / 2), White);
    EXPECT_EQ(Pixel(side / 2, top + side / 3 - 1), White);
}

TEST_F(RichTextDraw, WithoutPartialLinesALineTheClipCutsIsNotDrawn) {
    Make("H\nH");
    const KTRichTextLine& second = text.GetLines()[1];
    const VRSRect clip(0, 0, Width, second.top + second.GetHeight() / 2);
    const VRSRect secondLine(0, second.top, Width, Height);
    Draw(clip);
    EXPECT_GT(Count(Red, secondLine), 0);
    text.SetDrawPartialLines(false);
    Draw(clip);
    EXPECT_EQ(Count(Red, secondLine), 0);
    EXPECT_GT(Count(Red, VRSRect(0, 0, Width, second.top)), 0);
}

TEST_F(RichTextDraw, TheScrollOffsetMovesTheTextAndTheClipHolds) {
    Make("H");
    Draw();
    const int32_t unscrolled = Count(Red, VRSRect(0, 0, Width, Height));
    const VRSRect box = Box(FirstRun());
    text.SetScrollOffset(-20, -10);
    Draw();
    EXPECT_EQ(Count(Red, VRSRect(box.left + 20, box.top + 10, box.right + 20, box.bottom + 10)), unscrolled);
    Draw(VRSRect(0, 0, box.left + 20 + box.GetWidth() / 2, Height));
    EXPECT_EQ(Count(Red, VRSRect(box.left + 20 + box.GetWidth() / 2, 0, Width, Height)), 0);
}

// A clip over the right part of a line, as when another object redraws over
// it, gets back the text of the runs there, the selection's inversion
// included; the runs left of it stay undrawn.
TEST_F(RichTextDraw, AClipRightOfTheLinesFirstRunStillGetsItsText) {
    Make("H");
    const Style* bold = SharedLook(text, [](Style& s) { s.SetBold(true); });
    text.ReplaceRuns(Chain({{"HH"}, {"HH", bold}}));
    text.Layout();
    const KTRichTextRun& second = *FirstRun().next;
    const VRSRect right(second.x, 0, Width, Height);
    text.SetCaret(0);
    text.ExtendSelection(3); // the first H
    Draw(right);
    EXPECT_GT(Count(Red, Box(second)), 20);
    EXPECT_EQ(Count(Red, right, false), 0);
    EXPECT_EQ(Count(Black, right, false), 0);
    text.SetCaret(6);
    text.ExtendSelection(7); // the last H
    Draw(right);
    EXPECT_GT(Count(Black, Box(second)), 20);
}

// A tagged run is drawn in the look of its effect, over its own style.
TEST_F(RichTextDraw, ATaggedRunIsDrawnInItsEffectsLook) {
    Make("H");
    KTRichTextTagIdList ids;
    ids.Add(8);
    text.ReplaceRuns(Chain({{"H", SharedLook(text, [&](Style& s) { s.SetTagIds(ids); })}}));
    Style hovered;
    hovered.SetTextColour(Blue);
    text.AddTagEffectStyle(8, hovered);
    Draw();
    const VRSRect box = Box(FirstRun());
    EXPECT_GT(Count(Blue, box), 20);
    EXPECT_EQ(Count(Red, box), 0);
    text.RemoveTagEffectStyle(8);
    Draw();
    EXPECT_EQ(Count(Blue, box), 0);
    EXPECT_GT(Count(Red, box), 20);
}

// A justified line is drawn where measuring put its words, its spaces
// widened: its last word ends at the right edge.
TEST_F(RichTextDraw, AJustifiedLineReachesTheRightEdge) {
    Make("ab cd ef gh ij kl mn op qr st uv", [](Style& s) {
        s.SetAlignment(Style::AlignJustified);
        s.SetFontSize(12);
    });
    text.SetSize(100, Height);
    Draw();
    const KTRichTextLine& line = text.GetLines()[0];
    ASSERT_GT(text.GetLines().size(), 1u);
    int32_t rightmost = -1;
    for (int32_t y = line.top; y < line.GetBottom(); ++y)
        for (int32_t x = 0; x < Width; ++x)
            if (Pixel(x, y) != White)
                rightmost = std::max(rightmost, x);
    EXPECT_GE(rightmost, 95);
    EXPECT_LT(rightmost, 100);
}

// Each run is drawn with the widths its layout measured, whatever spacing
// the platform gives the glyphs it draws: in a line of several looks, each
// in a colour of its own, the ink of each run starts where its first
// character, drawn alone where the widths put it, starts its ink, and ends
// where its last one ends it.
TEST_F(RichTextDraw, EachRunIsDrawnWithTheWidthsItsLayoutMeasured) {
    for (const EngineCase& c : Engines()) {
        SCOPED_TRACE(c.name);
        UseArial(c.engine);
        const Style* bold = ColouredLook(c.engine, Green, [](Style& s) { s.SetBold(true); });
        const Style* big = ColouredLook(c.engine, Blue, [](Style& s) { s.SetFontSize(16); });
        const Style* italic = ColouredLook(c.engine, Magenta, [](Style& s) { s.SetItalic(true); });
        c.engine.ReplaceRuns(Chain({{"Plain words, "}, {"bold", bold}, {"Big", big}, {"last", italic}}));
        ASSERT_EQ(c.engine.GetLines().size(), 1u);
        const KTRichTextLine& line = c.engine.GetLines()[0];
        Draw(c.engine);
        std::vector<std::pair<int32_t, int32_t>> drawn;
        for (const KTRichTextRun* run = line.firstRun; run->next; run = run->next)
            drawn.push_back(InkColumns(run->style->GetTextColour().value, line.top, line.GetBottom()));
        ASSERT_EQ(drawn.size(), 4u);
        size_t index = 0;
        for (const KTRichTextRun* run = line.firstRun; run->next; run = run->next, ++index) {
            SCOPED_TRACE(run->GetText());
            ASSERT_LE(run->x + run->width, Width);
            const int32_t last = int32_t(std::string(run->GetText()).find_last_not_of(' '));
            EXPECT_NEAR(drawn[index].first, InkOfCharacterAlone(*run, 0).first, 1);
            EXPECT_NEAR(drawn[index].second, InkOfCharacterAlone(*run, last).second, 1);
        }
    }
}

// An underline reaches as far as the run's measured width, where the next
// run starts.
TEST_F(RichTextDraw, AnUnderlineSpansTheRunsMeasuredWidth) {
    for (const EngineCase& c : Engines()) {
        SCOPED_TRACE(c.name);
        UseArial(c.engine);
        const Style* underlined = ColouredLook(c.engine, Blue, [](Style& s) { s.SetUnderline(true); });
        c.engine.ReplaceRuns(Chain({{"An underlined part", underlined}, {" and not"}}));
        const KTRichTextLine& line = c.engine.GetLines()[0];
        const KTRichTextRun& run = *line.firstRun;
        Draw(c.engine);
        // The underline is the row of the run's colour with the most ink.
        int32_t row = -1;
        int32_t most = 0;
        for (int32_t y = line.top; y < line.GetBottom(); ++y) {
            const int32_t ink = Count(Blue, VRSRect(0, y, Width, y + 1));
            if (ink > most) {
                most = ink;
                row = y;
            }
        }
        ASSERT_GE(row, 0);
        const std::pair<int32_t, int32_t> underline = InkColumns(Blue, row, row + 1);
        EXPECT_NEAR(underline.first, run.x, 1);
        EXPECT_NEAR(underline.second, run.x + run.width - 1, 1);
        EXPECT_GE(most, underline.second - underline.first) << "one unbroken line";
    }
}

// The selected characters are inverted over the full height of the line:
// the white around them turns black, and nothing else does.
TEST_F(RichTextDraw, TheSelectionIsInvertedOverTheLinesHeight) {
    Make("abcd");
    text.SetCaret(2);
    text.ExtendSelection(5); // b and c
    Draw();
    const KTRichTextRun& run = FirstRun();
    const KTRichTextLine& line = text.GetLines()[0];
    const VRSRect selected(run.x + run.extents[0], line.top, run.x + run.extents[2], line.GetBottom());
    EXPECT_EQ(Count(White, selected), 0);
    EXPECT_GT(Count(Black, selected), selected.GetWidth() * selected.GetHeight() / 2);
    EXPECT_EQ(Count(Black, selected, false), 0);
    // Without a selection nothing is black.
    text.SetCaret(2);
    Draw();
    EXPECT_EQ(Count(Black, VRSRect(0, 0, Width, Height)), 0);
}

// The selection counts the model's characters: after a run that shows a
// longer or shorter text than its own, the selected character is the one
// inverted, and a selected run of its own text is inverted whole.
TEST_F(RichTextDraw, ASelectionAfterARunShowingOtherTextInvertsWhatIsShown) {
    for (const char* shown : {"longer", "w"}) {
        SCOPED_TRACE(shown);
        Make("x");
        const Style* bold = SharedLook(text, [](Style& s) { s.SetBold(true); });
        text.shown = shown;
        text.ReplaceRuns(Chain({{"a"}, {"[v]", bold}, {"bcd"}}));
        text.Layout();
        const KTRichTextLine& line = text.GetLines()[0];
        const KTRichTextRun& value = *line.firstRun->next;
        const KTRichTextRun& after = *value.next;
        ASSERT_STREQ(after.GetText(), "bcd");
        text.SetCaret(10);
        text.ExtendSelection(11); // the c, character 5 of the model
        Draw();
        const VRSRect c(after.x + after.extents[0], line.top, after.x + after.extents[1], line.GetBottom());
        EXPECT_EQ(Count(White, c), 0);
        EXPECT_EQ(Count(Black, c, false), 0);
        text.SetCaret(2);
        text.ExtendSelection(7); // the run of its own text
        Draw();
        const VRSRect whole(value.x, line.top, value.x + value.width, line.GetBottom());
        EXPECT_EQ(Count(White, whole), 0);
        EXPECT_EQ(Count(Black, whole, false), 0);
    }
}

// A shown text cut over three lines stands for its model's characters as
// one: selected to its end it is inverted in every piece, the caret after
// it stands after its last piece, and Up and Down pass over a line that
// holds only its middle, where no position lies, to its ends.
TEST_F(RichTextDraw, AShownTextCutAcrossLinesIsSelectedAndCrossedWhole) {
    Make("x");
    const Style* bold = SharedLook(text, [](Style& s) { s.SetBold(true); });
    text.shown = "wwww wwww wwww";
    text.ReplaceRuns(Chain({{"a"}, {"[v]", bold}, {"b"}}));
    text.Layout();
    const std::vector<KTRichTextLine>& lines = text.GetLines();
    ASSERT_EQ(lines.size(), 3u);
    const KTRichTextRun& first = *lines[0].firstRun->next;
    const KTRichTextRun& middle = *lines[1].firstRun;
    const KTRichTextRun& last = *lines[2].firstRun;
    ASSERT_TRUE(middle.continuesOtherText);
    ASSERT_EQ(middle.next, &last) << "the middle piece is alone on its line";
    ASSERT_TRUE(last.continuesOtherText);
    text.SetCaret(2);
    text.ExtendSelection(7);
    Draw();
    for (const KTRichTextRun* piece : {&first, &middle, &last}) {
        SCOPED_TRACE(piece->GetText());
        VRSRect box = Box(*piece);
        box.bottom = std::min(box.bottom, Height);
        EXPECT_EQ(Count(White, box), 0);
    }
    const VRSRect caret = text.CaretRect(7);
    EXPECT_EQ(caret.left, last.x + last.width);
    EXPECT_EQ(caret.top, last.y);
    int32_t position = 8; // before the b, after the last piece
    ASSERT_TRUE(text.LineUp(position));
    EXPECT_EQ(position, 2) << "before the text";
    ASSERT_TRUE(text.LineDown(position));
    EXPECT_EQ(position, 7) << "after the text";
}

// A selection that starts at a tab is inverted from where the tab starts.
TEST_F(RichTextDraw, ASelectedTabIsInvertedFromWhereItStarts) {
    Make("a\tb");
    text.SetCaret(2);
    text.ExtendSelection(3); // the tab
    Draw();
    const KTRichTextRun& first = FirstRun();
    const KTRichTextRun& tab = *first.next;
    const KTRichTextLine& line = text.GetLines()[0];
    ASSERT_TRUE(tab.StartsWithTab());
    const VRSRect selected(first.x + first.width, line.top, tab.x, line.GetBottom());
    ASSERT_GT(selected.GetWidth(), 0);
    EXPECT_EQ(Count(Black, selected), selected.GetWidth() * selected.GetHeight());
    EXPECT_EQ(Count(Black, selected, false), 0);
}

// The selection counts the characters of the lines before the one drawn.
TEST_F(RichTextDraw, ASelectionOnALaterLineIsInvertedThere) {
    Make("aa\nbb\ncc");
    text.SetCaret(12);
    text.ExtendSelection(15); // cc
    const KTRichTextLine& third = text.GetLines()[2];
    const VRSRect line(0, third.top, Width, third.GetBottom());
    Draw(line);
    EXPECT_GT(Count(Black, line), 0);
    EXPECT_EQ(Count(Black, line, false), 0);
}

// An edit that keeps the number of lines still moves where the later lines
// start, and the selection drawn there follows.
TEST_F(RichTextDraw, AfterAnEditTheSelectionIsDrawnWhereAFreshLayoutDrawsIt) {
    const auto drawSelected = [&](const std::string& content, const std::function<void()>& edit) {
        Make(content);
        text.SetSize(60, Height);
        Draw();
        const size_t lineCount = text.GetLines().size();
        edit();
        EXPECT_EQ(text.GetLines().size(), lineCount);
        text.SetCaret(14);
        text.ExtendSelection(17); // cc
        Draw();
        return Pixels();
    };
    const std::vector<COLORREF> edited = drawSelected("aa\nbb cc", [&] {
        text.SetCaret(6);
        text.InsertString("x");
    });
    const std::vector<COLORREF> fresh = drawSelected("aa\nxbb cc", [] {});
    EXPECT_GT(std::count(fresh.begin(), fresh.end(), Black), 0);
    EXPECT_TRUE(edited == fresh);
}

// Drawing a band of the text draws in it what drawing the whole text does,
// wherever the band and the scroll offset are, also where lines overlap (a
// tall one among them, the lowest bottom not the last line's) or climb (a
// text spread over a box too small for it); the selection goes on the lines
// it covers.
TEST_F(RichTextDraw, ABandOfTheTextGetsWhatTheWholeTextDrawsThere) {
    struct LayoutCase {
        const char* name;
        int32_t lineSpacing;
        int32_t alignment;
    };
    const LayoutCase cases[] = {
        {"lines one below another", 0, KTRichText::AlignTop},
        {"overlapping lines", -12, KTRichText::AlignTop},
        {"climbing lines", 0, KTRichText::AlignSpread},
    };
    const VRSRect bands[] = {
        {0, 0, Width, Height}, {0, 30, Width, 70}, {0, 50, Width, 51}, {0, Height - 1, Width, Height}};
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Make("", [&](Style& s) { s.SetLineSpacing(c.lineSpacing); });
        text.ReplaceRuns(Chain({{"one\ntwo\n"}, {"tall\n", SharedLook(text, [](Style& s) { s.SetFontSize(60); })},
                                {"four five six seven eight\nnine\nten"}}));
        text.SetSize(Width, 0);
        text.SetVerticalAlignment(c.alignment);
        text.SetCaret(9);
        text.ExtendSelection(30);
        int32_t top = 0;
        int32_t bottom = 0;
        for (const KTRichTextLine& line : text.GetLines()) {
            top = std::min(top, line.top);
            bottom = std::max(bottom, line.GetBottom());
        }
        for (int32_t scroll = top - Height; scroll <= bottom; scroll += 13) {
            text.SetScrollOffset(0, scroll);
            Draw();
            const std::vector<COLORREF> whole = Pixels();
            for (const VRSRect& band : bands) {
                Draw(band);
                const std::vector<COLORREF> drawn = Pixels();
                int32_t differing = 0;
                for (int32_t y = 0; y < Height; ++y)
                    for (int32_t x = 0; x < Width; ++x) {
                        const size_t at = size_t(y * Width + x);
                        differing += drawn[at] != (band.Contains(x, y) ? whole[at] : White) ? 1 : 0;
                    }
                EXPECT_EQ(differing, 0) << "scrolled to " << scroll << ", band from " << band.top << " to "
                                        << band.bottom;
            }
        }
    }
}

} // namespace
