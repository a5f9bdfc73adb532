#include <algorithm>

#include <windows.h>

#include "foundation/VRSRect.h"
#include "graphics/VRSClipScope.h"
#include "graphics/VRSDrawContext.h"
#include "media/KTRichText.h"
#include "media/KTRichTextFontItem.h"

namespace {

enum Pass { BackgroundPass = 0, ShadowPass = 1, TextPass = 2 };

// Only the five switches and the colours matter to drawing: the effect of a
// tag, over the run's style, or the run's style itself.
const KTRichTextStyle& LookOf(KTRichText& text, const KTRichTextRun& run) {
    const KTRichTextStyle* effect = text.FindTagEffectStyle(run);
    return effect ? *effect : *run.style;
}

void FillBox(VRSDrawContext& context, const VRSRect& box, uint32_t colour) {
    context.SetPen(colour);
    context.SetBrush(colour);
    context.Rectangle(box);
}

// The characters drawn: without a leading tab, and without the paragraph
// end (a carriage return before it included).
void DrawnText(const KTRichTextRun& run, const char*& text, int32_t& length) {
    text = run.GetText();
    length = run.GetLength();
    if (run.StartsWithTab()) {
        ++text;
        --length;
    }
    if (length > 0 && text[length - 1] == KTRichTextRun::LineFeed) {
        --length;
        if (length > 0 && text[length - 1] == '\r')
            --length;
    }
}

} // namespace

void KTRichText::Draw(VRSDrawContext& context, const VRSRect& clip) {
    LayOutIfStale();
    VRSClipScope scope(context);
    context.SetClipRect(clip);
    context.SetBkMode(TRANSPARENT);
    for (int pass = BackgroundPass; pass <= TextPass; ++pass)
        DrawPass(context, clip, pass);
    lineLastRun = nullptr;
    context.ReleaseFont();
}

void KTRichText::DrawPass(VRSDrawContext& context, const VRSRect& clip, int pass) {
    const LineSpan span = LinesMeeting(clip);
    for (size_t index = span.first; index < span.end; ++index) {
        const KTRichTextLine& line = lines[index];
        // The first character of the run drawn, which the selection needs.
        int32_t lineStart = lineIndex[index].firstCharacter;
        // A line wholly above or below the clip has no run that meets it.
        if (line.top - scrollY >= clip.bottom || line.GetBottom() - scrollY <= clip.top)
            continue;
        if ((index == 0 || LastRunOfLine(index - 1)->EndsParagraph()) && line.firstRun->style->GetBullet().value)
            DrawBullet(context, line, pass);
        lineLastRun = LastRunOfLine(index);
        for (const KTRichTextRun* run = line.firstRun; run != GetLineEnd(int32_t(index)); run = run->next) {
            const VRSRect box(run->x - scrollX, run->y - scrollY, run->x - scrollX + run->width,
                              run->y - scrollY + run->height);
            // Runs follow one another rightward: those left of the clip are
            // passed over, the first right of it ends the line.
            if (run->width > 0 && box.left >= clip.right)
                break;
            if (!drawPartialLines && (box.bottom > clip.bottom || box.top < clip.top))
                break;
            VRSRect common;
            if (run->width == 0 || common.Intersect(box, clip)) {
                DrawRun(context, *run, LookOf(*this, *run), pass);
                if (pass == TextPass && hasSelection)
                    InvertSelected(context, index, *run, lineStart);
            }
            lineStart += run->GetModelLength();
        }
    }
}

// Lines may overlap (a fixed spacing below their height) or even climb (a
// text spread over a box too small for it), so neither their tops nor their
// bottoms need grow from line to line; the greatest bottom so far and the
// least top from a line on do, and bound the lines that can meet a clip.
void KTRichText::BuildLineIndex() {
    lineIndex.assign(lines.size(), LineIndexEntry{});
    int32_t character = 0;
    int32_t bottom = INT32_MIN;
    for (size_t index = 0; index < lines.size(); ++index) {
        bottom = std::max(bottom, lines[index].GetBottom());
        lineIndex[index].bottomSoFar = bottom;
        lineIndex[index].firstCharacter = character;
        for (const KTRichTextRun* run = lines[index].firstRun; run != GetLineEnd(int32_t(index)); run = run->next)
            character += run->GetModelLength();
    }
    int32_t top = INT32_MAX;
    for (size_t index = lines.size(); index-- > 0;) {
        top = std::min(top, lines[index].top);
        lineIndex[index].topFromHere = top;
    }
}

KTRichText::LineSpan KTRichText::LinesMeeting(const VRSRect& clip) {
    if (lineIndex.size() != lines.size())
        BuildLineIndex();
    const auto first = std::partition_point(lineIndex.begin(), lineIndex.end(), [&](const LineIndexEntry& entry) {
        return int64_t(entry.bottomSoFar) - scrollY <= clip.top;
    });
    const auto end = std::partition_point(first, lineIndex.end(), [&](const LineIndexEntry& entry) {
        return int64_t(entry.topFromHere) - scrollY < clip.bottom;
    });
    return {size_t(first - lineIndex.begin()), size_t(end - lineIndex.begin())};
}

// A filled ellipse in a square of the first run's line height, left of it.
void KTRichText::DrawBullet(VRSDrawContext& context, const KTRichTextLine& line, int pass) {
    const KTRichTextRun& first = *line.firstRun;
    const TextStyle& paragraph = *first.style;
    const TEXTMETRICA& metrics = first.font->GetMetrics();
    const int32_t side = metrics.tmAscent + metrics.tmDescent;
    const VRSRect box(first.x - side - scrollX, line.top - scrollY, first.x - scrollX, line.top - scrollY + side);
    VRSRect dot = box;
    dot.Inflate(-side / 3, -side / 3);
    if (pass == BackgroundPass) {
        const TextStyle::Fill background = paragraph.GetBackground().value;
        if (!background.none)
            FillBox(context, box, background.colour);
        return;
    }
    uint32_t colour = paragraph.GetTextColour().value;
    if (pass == ShadowPass) {
        const TextStyle::Fill shadow = paragraph.GetShadow().value;
        if (shadow.none)
            return;
        int32_t dx = 0;
        int32_t dy = 0;
        GetShadowPixels(first, dx, dy);
        dot.Offset(dot, dx, dy);
        colour = shadow.colour;
    }
    context.SetPen(colour);
    context.SetBrush(colour);
    context.Ellipse(dot);
}

void KTRichText::DrawRun(VRSDrawContext& context, const KTRichTextRun& run, const TextStyle& look, int pass) {
    const int32_t x = run.x - scrollX;
    const int32_t y = run.y - scrollY;
    if (pass == BackgroundPass) {
        const TextStyle::Fill background = look.GetBackground().value;
        if (!background.none)
            FillBox(context, VRSRect(x, y, x + run.width, y + run.height), background.colour);
        return;
    }
    int32_t dx = 0;
    int32_t dy = 0;
    uint32_t colour = look.GetTextColour().value;
    if (pass == ShadowPass) {
        const TextStyle::Fill shadow = look.GetShadow().value;
        if (shadow.none)
            return;
        GetShadowPixels(run, dx, dy);
        colour = shadow.colour;
    }
    const char* text = nullptr;
    int32_t length = 0;
    DrawnText(run, text, length);
    if (length <= 0 || !run.font)
        return;
    context.SelectFont(run.font->GetFont());
    context.SetTextColour(colour);
    context.TextOut(x + dx, y + dy, text, length, DrawnAdvances(run, int32_t(text - run.GetText()), length));
}

// Each character drawn advances by the width its run was measured with, a
// justified space's extra room included: the platform may space the glyphs
// it draws otherwise than it measured them, and the runs, the caret and the
// selection stand where the measured widths put them. A run without widths
// for all it draws (a laid-out run always has them) is spaced by its font.
const int* KTRichText::DrawnAdvances(const KTRichTextRun& run, int32_t first, int32_t length) {
    if (run.extents.size() < size_t(first + length))
        return nullptr;
    drawnAdvances.resize(size_t(length));
    int32_t before = first > 0 ? run.extents[size_t(first - 1)] : 0;
    for (int32_t i = 0; i < length; ++i) {
        const int32_t through = run.extents[size_t(first + i)];
        drawnAdvances[size_t(i)] = through - before;
        before = through;
    }
    return drawnAdvances.data();
}

// The selected part of the run, inverted over the line's height: from the
// boundary before its first selected character (where a selected tab
// starts, when it starts the selection) to the one after its last, or to
// the next run when the selection goes on there.
void KTRichText::InvertSelected(VRSDrawContext& context, size_t line, const KTRichTextRun& run, int32_t runStart) {
    const int32_t first = selectionStart / 2;
    const int32_t last = selectionEnd / 2;
    // Text of its own (a variable field's value) is selected whole, each
    // piece of it with the model's characters the whole stands for.
    const bool whole = run.ShowsOtherText();
    const int32_t modelStart = run.ModelStart(runStart);
    const int32_t runEnd = modelStart + (whole ? run.modelLength : run.GetLength()) - 1;
    if (last < modelStart || first > runEnd || run.GetLength() == 0 || run.extents.size() < size_t(run.GetLength()))
        return;
    const int32_t from = whole ? 0 : std::max(first, runStart) - runStart;
    const int32_t to = whole ? run.GetLength() - 1 : std::min(last, runEnd) - runStart;
    int32_t left = run.x + (from > 0 ? run.extents[size_t(from - 1)] : 0);
    if (from == 0 && first == modelStart && run.StartsWithTab())
        left = TabStartX(line, run);
    const bool goesOn = last > runEnd && run.next && run.next != GetLineEnd(int32_t(line));
    const int32_t right = goesOn ? run.next->x : run.x + run.extents[size_t(to)];
    context.PatBlt(left - scrollX, lines[line].top - scrollY, right - left, lines[line].GetHeight(), DSTINVERT);
}

// The percentages cross over, height across and width down, as the
// publications were made with.
void KTRichText::GetShadowPixels(const KTRichTextRun& run, int32_t& dx, int32_t& dy) const {
    if (shadowX > 0) {
        dx = shadowX;
        dy = shadowY;
        return;
    }
    const TEXTMETRICA& metrics = run.font->GetMetrics();
    dx = -shadowX * metrics.tmHeight / 100;
    dy = -shadowY * metrics.tmAveCharWidth / 100;
}
