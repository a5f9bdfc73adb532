// Laying out and drawing 100 KB of styled rich text (paragraphs of words in
// runs of four looks, justified, 600 pixels wide), drawn page by page into a
// 600x800 DIB section, beside measuring the same runs with one
// GetTextExtentExPoint call each in the same run. Prints the best time of
// each and the ratio of layout and drawing to the plain measuring; and the
// edit ratio: one character inserted in the middle of the text and its
// paragraph laid out again, against a full layout of the same text. Then one
// 640x480 clip at the top, the middle and the end of the text (the best
// round of drawing it once for each page, by the pages) against the
// share of the full drawing that the lines it meets are: a reader scrolling
// a long text should pay for what is on the screen, not for the text. The
// pieces compared take turns in each round.
//   richtext.exe [rounds, default 5]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/VRSRect.h"
#include "graphics/VRSMemoryDC.h"
#include "graphics/VRSSelectedObject.h"
#include "media/KTRichText.h"
#include "media/KTRichTextFontItem.h"
#include "media/VRSDIBSectionCanvas.h"
#include "tests/support/BestSeconds.h"
#include "tests/support/TestGraphicsHost.h"

namespace {

constexpr int32_t Width = 600, PageHeight = 800;
constexpr int32_t ClipWidth = 640, ClipHeight = 480;
constexpr size_t TextBytes = 100 * 1024;
constexpr double LayoutGoal = 1.5;
constexpr double ClipGoal = 1.2;

volatile int sink = 0;

// Runs of a few words each, in turn plain, bold, italic and large; a
// paragraph ends every 40 runs.
KTRichTextRun* StyledRuns(KTRichText& text) {
    const KTRichTextStyle& base = text.GetDefaultStyleEntry();
    std::vector<KTRichTextStyle> candidates(4);
    candidates[1].SetBold(true);
    candidates[2].SetItalic(true);
    candidates[3].SetFontSize(18);
    std::vector<const KTRichTextStyle*> looks;
    for (KTRichTextStyle& candidate : candidates) {
        candidate.SetParent(&base);
        candidate.SetAlignment(KTRichTextStyle::AlignJustified);
        looks.push_back(text.ShareStyle(candidate));
    }
    const char* words[] = {"layout ", "of ", "styled ", "rich ", "text ", "measures ", "every ", "run ", "once "};
    KTRichTextRun* first = nullptr;
    KTRichTextRun** tail = &first;
    size_t bytes = 0;
    for (int run = 0; bytes < TextBytes; ++run) {
        std::string piece;
        for (int word = 0; word < 3; ++word)
            piece += words[(run * 3 + word) % 9];
        if (run % 40 == 39)
            piece += "\n";
        bytes += piece.size();
        *tail = new KTRichTextRun(piece.data(), int32_t(piece.size()), looks[size_t(run % 4)]);
        tail = &(*tail)->next;
    }
    return first;
}

// One GetTextExtentExPoint call per laid-out run, in its font.
void MeasurePlainly(KTRichText& text) {
    VRSMemoryDC dc(nullptr);
    for (const KTRichTextRun* run = text.GetLines().front().firstRun; run; run = run->next) {
        VRSSelectedObject font;
        font.Select(dc.Get(), run->font->GetFont(), false);
        int fit = 0;
        std::vector<int> extents(size_t(run->GetLength()) + 1);
        SIZE size{};
        GetTextExtentExPointA(dc.Get(), run->GetText(), run->GetLength(), 30000, &fit, extents.data(), &size);
        sink = sink + fit;
    }
}

// The lines that meet a clip of the given height at the scroll offset.
int32_t LinesMet(KTRichText& text, int32_t top, int32_t height) {
    int32_t met = 0;
    for (const KTRichTextLine& line : text.GetLines())
        met += line.top < top + height && line.GetBottom() > top ? 1 : 0;
    return met;
}

const char* Verdict(double ratio, double goal) {
    return ratio > goal ? "  OVER" : "";
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    TestGraphicsHost host;
    KTRichText text;
    text.ReplaceRuns(StyledRuns(text));
    text.SetSize(Width, PageHeight);
    VRSDIBSectionCanvas canvas(Width, PageHeight, 24, true, nullptr);

    text.Layout();
    const int32_t height = text.GetTextHeight();
    VRSDIBSectionCanvas screen(ClipWidth, ClipHeight, 24, true, nullptr);
    struct Clip {
        const char* name;
        int32_t top;
        double seconds = 1e9;
        double share = 0;
    };
    Clip clips[] = {{"top clip:", 0}, {"middle clip:", (height - ClipHeight) / 2}, {"end clip:", height - ClipHeight}};
    for (Clip& clip : clips)
        clip.share = double(LinesMet(text, clip.top, ClipHeight)) / text.GetLineCount();
    // Each clip is drawn as many times in a round as the full drawing has
    // pages, so that a round of either lasts as long.
    const int32_t pages = (height + PageHeight - 1) / PageHeight;
    const auto drawClip = [&](const Clip& clip) {
        for (int32_t page = 0; page < pages; ++page) {
            text.SetScrollOffset(0, clip.top);
            text.Draw(screen.GetCanvas(), VRSRect(0, 0, ClipWidth, ClipHeight));
        }
        GdiFlush();
    };
    const auto drawAll = [&] {
        for (int32_t top = 0; top < height; top += PageHeight) {
            text.SetScrollOffset(0, top);
            text.Draw(canvas.GetCanvas(), VRSRect(0, 0, Width, PageHeight));
        }
        GdiFlush();
    };
    // A round times each piece once, one after the other, so that the pieces
    // compared meet the same load on a busy machine; each keeps its best.
    double layout = 1e9, plain = 1e9, draw = 1e9;
    for (int round = 0; round < rounds; ++round) {
        layout = std::min(layout, BestSeconds(1, [&] { text.Layout(); }));
        plain = std::min(plain, BestSeconds(1, [&] { MeasurePlainly(text); }));
        draw = std::min(draw, BestSeconds(1, drawAll));
        for (Clip& clip : clips)
            clip.seconds = std::min(clip.seconds, BestSeconds(1, [&] { drawClip(clip); }) / pages);
    }
    const int32_t middle = text.GetLength();
    const double edit = BestSeconds(rounds, [&] {
        text.SetCaret(middle);
        text.InsertChar('x');
    });
    std::printf("richtext: %zu KB, %d lines, %d pixels high\n", TextBytes / 1024, text.GetLineCount(), height);
    std::printf("  %-22s %.3f ms\n", "plain measuring:", plain * 1000);
    std::printf("  %-22s %.3f ms, ratio %.2f (goal at most %.1f)%s\n", "layout:", layout * 1000, layout / plain,
                LayoutGoal, Verdict(layout / plain, LayoutGoal));
    std::printf("  %-22s %.3f ms, ratio %.2f\n", "drawing:", draw * 1000, draw / plain);
    std::printf("  %-22s %.3f ms, ratio %.2f\n", "layout and drawing:", (layout + draw) * 1000, (layout + draw) / plain);
    std::printf("  %-22s %.3f ms, edit ratio %.4f (near 1: edits lay out the whole text)\n", "one character typed:",
                edit * 1000, edit / layout);
    for (const Clip& clip : clips) {
        const double ratio = clip.seconds / (clip.share * draw);
        std::printf("  %-22s %.3f ms, %.1f %% of the lines, ratio %.2f to their share of the drawing (goal at most "
                    "%.1f)%s\n",
                    clip.name, clip.seconds * 1000, clip.share * 100, ratio, ClipGoal, Verdict(ratio, ClipGoal));
    }
    return 0;
}
