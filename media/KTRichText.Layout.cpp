#include <algorithm>

#include <windows.h>

#include "graphics/VRSDrawContext.h"
#include "graphics/VRSMemoryDC.h"
#include "graphics/VRSScreenDC.h"
#include "media/KTRichText.h"
#include "media/KTRichTextFontItem.h"
#include "media/KTRichTextFontList.h"
#include "media/KTRichTextMeasureCache.h"

namespace {

// Subscript text sits 30% of its font's height lower, superscript 70% higher.
constexpr int32_t SubscriptDrop = 30;
constexpr int32_t SuperscriptRise = 70;

void AdjustedMetrics(const KTRichTextRun& run, int32_t& ascent, int32_t& descent) {
    const TEXTMETRICA& metrics = run.font->GetMetrics();
    ascent = metrics.tmAscent;
    descent = metrics.tmDescent;
    if (run.style->GetSubscript().value) {
        ascent -= metrics.tmHeight * SubscriptDrop / 100;
        descent += metrics.tmHeight * SubscriptDrop / 100;
    } else if (run.style->GetSuperscript().value) {
        ascent += metrics.tmHeight * SuperscriptRise / 100;
        descent -= metrics.tmHeight * SuperscriptRise / 100;
    }
}

int32_t FontLineHeight(const KTRichTextRun& run) {
    const TEXTMETRICA& metrics = run.font->GetMetrics();
    return metrics.tmAscent + metrics.tmDescent;
}

} // namespace

// Begin and End in one scope, so that an exception leaves the count right.
class KTRichText::MeasureScope {
public:
    explicit MeasureScope(KTRichText& text) : text(text) { text.BeginMeasure(); }
    ~MeasureScope() { text.EndMeasure(); }
    MeasureScope(const MeasureScope&) = delete;
    MeasureScope& operator=(const MeasureScope&) = delete;

private:
    KTRichText& text;
};

KTRichText::KTRichText() : resolution(MeasuringResolution()) {
    namedStyles.push_back(std::make_unique<TextStyle>(true));
    firstRun = new KTRichTextRun("\n", 1, namedStyles.front().get());
}

KTRichText::~KTRichText() {
    FreeLayout();
    KTRichTextRun::DeleteChain(firstRun);
}

int32_t KTRichText::MeasuringResolution() {
    VRSScreenDC screen;
    return screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
}

void KTRichText::BeginMeasure() {
    if (measureDepth++ > 0)
        return;
    measureDC = std::make_unique<VRSMemoryDC>(nullptr);
    ownMeasureContext = std::make_unique<VRSDrawContext>(measureDC->Get());
    measureContext = ownMeasureContext.get();
}

void KTRichText::EndMeasure() {
    if (measureDepth <= 0 || --measureDepth > 0)
        return;
    measureContext = nullptr;
    measureCache.Clear();
    ownMeasureContext.reset();
    measureDC.reset();
}

void KTRichText::SetSize(int32_t width, int32_t height) {
    layoutWidth = width;
    layoutHeight = height;
    layoutStale = true;
}

void KTRichText::SetAlignmentWidth(int32_t width) {
    if (width != alignmentWidth)
        layoutStale = true;
    alignmentWidth = width;
}

void KTRichText::SuspendRelayout(bool suspended) {
    relayoutSuspended = suspended;
}

void KTRichText::CopyRuns(const KTRichTextRun* first, KTRichTextRun*& copy, const KTRichTextRun* stop) {
    copy = nullptr;
    KTRichTextRun** tail = &copy;
    for (const KTRichTextRun* run = first; run && run != stop; run = run->next) {
        *tail = new KTRichTextRun(*run);
        tail = &(*tail)->next;
    }
}

// Justification is spread here rather than by the platform's text
// justification, which not every platform applies to measuring: each space
// that counts takes extra / spaces, the first extra % spaces one pixel more,
// as the platform spreads it.
int32_t KTRichText::MeasureRun(KTRichTextRun& run, int32_t maximumWidth) {
    if (!measureContext) {
        MeasureScope measuring(*this);
        return MeasureRun(run, maximumWidth);
    }
    const int32_t length = run.GetLength();
    run.extents.assign(size_t(length), 0);
    if (length == 0) {
        run.width = 0;
        run.height = run.font ? run.font->GetMetrics().tmHeight : 0;
        return 0;
    }
    // A leading tab measures nothing; the layout has placed the run at its stop.
    const int32_t skip = run.StartsWithTab() ? 1 : 0;
    int32_t fit = 0;
    int32_t height = 0;
    if (length > skip) {
        const std::vector<int>& widths =
            MeasureText(run, skip, run.extraSpace > 0 ? UnlimitedWidth : maximumWidth, fit, height);
        for (int32_t i = 0; i < length - skip; ++i)
            run.extents[size_t(i + skip)] = i < fit ? widths[size_t(i)] : widths[size_t(std::max(fit - 1, 0))];
    } else {
        SelectMeasuringFont(run);
        SIZE size{};
        measureContext->GetTextExtent(" ", 1, size);
        height = size.cy;
    }
    fit += skip;
    // The paragraph end, and the space that ends a line, take no room: they
    // always fit.
    const bool lastTakesNoRoom = run.EndsParagraph() || (EndsItsLine(run) && run.Last() == ' ');
    if (lastTakesNoRoom) {
        run.extents[size_t(length - 1)] = length > 1 ? run.extents[size_t(length - 2)] : 0;
        if (fit == length - 1)
            fit = length;
    }
    if (run.extraSpace > 0)
        fit = SpreadExtraSpace(run, maximumWidth);
    run.width = run.extents[size_t(std::max(fit, 1) - 1)];
    run.height = height;
    return fit;
}

bool KTRichText::SelectMeasuringFont(const KTRichTextRun& run) {
    const HFONT font = run.font ? run.font->GetFont() : nullptr;
    measureContext->SelectFont(font);
    measureContext->SetTextJustification(0, 0);
    return font != nullptr;
}

const std::vector<int>& KTRichText::MeasureText(const KTRichTextRun& run, int32_t skip, int32_t limit, int32_t& fit,
                                                int32_t& height) {
    const int32_t count = run.GetLength() - skip;
    const KTRichTextMeasureCache::Measurement* kept =
        keepMeasurements ? measureCache.Find(run, count, limit) : nullptr;
    if (kept) {
        fit = count;
        height = kept->height;
        return kept->widths;
    }
    const bool ownFont = SelectMeasuringFont(run);
    measuredWidths.assign(size_t(count), 0);
    int fitCount = 0;
    SIZE size{};
    measureContext->GetTextExtentEx(run.GetText() + skip, count, limit, &fitCount, measuredWidths.data(), size);
    fit = std::clamp(fitCount, 0, count);
    height = size.cy;
    // Without a font of its own the run was measured in whatever font the
    // context held, which the next measuring need not hold.
    if (keepMeasurements && fit > 0 && ownFont)
        measureCache.Keep(run, measuredWidths, fit, height);
    return measuredWidths;
}

int32_t KTRichText::SpreadExtraSpace(KTRichTextRun& run, int32_t maximumWidth) const {
    const int32_t spaces = SpacesOfRun(run);
    if (spaces == 0)
        return run.GetLength();
    const char* text = run.GetText();
    int32_t added = 0;
    int32_t spaceIndex = 0;
    int32_t fit = run.GetLength();
    for (int32_t i = 0; i < run.GetLength(); ++i) {
        if (text[i] == ' ' && spaceIndex < spaces)
            added += run.extraSpace / spaces + (spaceIndex++ < run.extraSpace % spaces ? 1 : 0);
        run.extents[size_t(i)] += added;
        if (run.extents[size_t(i)] > maximumWidth && fit == run.GetLength())
            fit = i;
    }
    return fit;
}

// The spaces that justification widens; the space that ends a line is not
// one of them.
int32_t KTRichText::SpacesOfRun(const KTRichTextRun& run) const {
    const bool trailing = EndsItsLine(run) && run.Last() == ' ';
    return run.CountSpaces(run.GetLength() - (trailing ? 1 : 0));
}

void KTRichText::FreeLayout() {
    lines.clear();
    LinesChanged();
    KTRichTextRun::DeleteChain(layoutRuns);
    layoutRuns = nullptr;
}

KTRichTextRun* KTRichText::CopyForLayout(const KTRichTextRun* first, const KTRichTextRun* stop) {
    KTRichTextRun* copy = nullptr;
    CopyRuns(first, copy, stop);
    SplitRuns(copy, true);
    for (KTRichTextRun* run = copy; run; run = run->next)
        run->extraSpace = 0;
    AssignFonts(copy, nullptr);
    return copy;
}

void KTRichText::Layout() {
    MeasureScope measuring(*this);
    FreeLayout();
    layoutRuns = CopyForLayout(firstRun, nullptr);
    int32_t y = 0;
    for (KTRichTextRun* paragraph = layoutRuns; paragraph;)
        paragraph = LayoutParagraph(paragraph, y, lines);
    ApplyVerticalAlignment();
    layoutStale = false;
    RefreshTagEffects();
}

void KTRichText::LayOutIfStale() {
    if (layoutStale)
        Layout();
}

// The LOGFONT of the look: sub- and superscript at 6/10 of the size.
void KTRichText::AssignFont(KTRichTextRun& run, const TextStyle& look) {
    int32_t points = look.GetFontSize().value;
    if (look.GetSubscript().value || look.GetSuperscript().value)
        points = points * 6 / 10;
    LOGFONTA font{};
    font.lfHeight = -MulDiv(points, resolution, 72);
    font.lfWeight = look.GetBold().value ? FW_BOLD : FW_NORMAL;
    font.lfItalic = look.GetItalic().value;
    font.lfUnderline = look.GetUnderline().value;
    const KTString& face = look.GetFontName().value;
    font.lfCharSet = face == "Marlett" ? DEFAULT_CHARSET : ANSI_CHARSET;
    font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    FontList::SetFaceName(font, face.CStr());
    run.font = FontList::Get().GetFontItem(font, *measureContext);
}

void KTRichText::AssignFonts(KTRichTextRun* first, const KTRichTextRun* stop) {
    for (KTRichTextRun* run = first; run && run != stop; run = run->next)
        AssignFont(*run, *run->style);
}

// Lays out the paragraph that starts at the run from the running y; returns
// the first run of the next paragraph.
KTRichTextRun* KTRichText::LayoutParagraph(KTRichTextRun* first, int32_t& y, std::vector<KTRichTextLine>& out) {
    const TextStyle& paragraph = *first->style;
    KTRichTextRun* stop = first;
    while (stop && !stop->EndsParagraph())
        stop = stop->next;
    stop = stop ? stop->next : nullptr;
    // Tab stops that align what follows them need its width before the
    // line is broken.
    bool hasTabs = false;
    for (KTRichTextRun* run = first; run != stop; run = run->next)
        hasTabs = hasTabs || run->StartsWithTab();
    for (KTRichTextRun* run = first; hasTabs && run != stop; run = run->next)
        MeasureRun(*run, UnlimitedWidth);
    const int32_t bullet = paragraph.GetBullet().value ? FontLineHeight(*first) : 0;
    const int32_t spacing = paragraph.GetLineSpacing().value;
    bool firstLine = true;
    for (KTRichTextRun* start = first; start != stop; firstLine = false) {
        const int32_t x0 = (firstLine ? paragraph.GetFirstLineIndent() : paragraph.GetLeftIndent()).value + bullet;
        const int32_t room = layoutWidth - paragraph.GetRightIndent().value - x0;
        KTRichTextLine line;
        line.top = y;
        line.firstRun = start;
        KTRichTextRun* last = BreakLine(start, x0, room, paragraph);
        start = last->next;
        const int32_t alignmentRoom =
            alignmentWidth > 0 ? alignmentWidth - paragraph.GetRightIndent().value - x0 : room;
        PlaceLine(line, last, x0, alignmentRoom, start == stop, paragraph);
        out.push_back(line);
        // Spacing 0 is automatic, as word processors write it: the line's height.
        y += spacing > 0 ? int32_t(int64_t(spacing) * line.GetHeight() / 1024)
             : spacing < 0 ? -spacing
                           : line.GetHeight();
    }
    return stop;
}

// Places the runs of one line from x0 until the line is full, ends its
// paragraph or reaches the right edge exactly; returns its last run.
KTRichTextRun* KTRichText::BreakLine(KTRichTextRun* first, int32_t x0, int32_t room, const TextStyle& paragraph) {
    const int32_t limit = x0 + room;
    const int32_t alignment = paragraph.GetAlignment().value;
    std::vector<KTRichTextRun*> lineRuns;
    int32_t x = x0;
    for (KTRichTextRun* run = first;; run = run->next) {
        lineRuns.push_back(run);
        if (run->StartsWithTab()) {
            if (alignment == TextStyle::AlignRight || alignment == TextStyle::AlignCentre)
                run->ReplaceChar(0, ' ');
            else
                x = TabPosition(*run, x, limit, paragraph);
        }
        run->x = x;
        const int32_t fit = MeasureRun(*run, limit - x);
        if (fit < run->GetLength())
            return TakeParagraphEnd(BreakFullLine(lineRuns, fit));
        x += run->width;
        if (run->EndsParagraph() || !run->next)
            return run;
        if (x == limit)
            return TakeParagraphEnd(run);
    }
}

// A line that ends with the whole of a run right before a lone paragraph end
// takes it along, where it needs no room, rather than leave it a line.
KTRichTextRun* KTRichText::TakeParagraphEnd(KTRichTextRun* last) {
    KTRichTextRun* follower = last->next;
    if (last->EndsParagraph() || !follower || follower->GetLength() != 1 || !follower->EndsParagraph())
        return last;
    follower->x = last->x + last->width;
    MeasureRun(*follower, UnlimitedWidth);
    return follower;
}

// The line overflows at character fit of its last run: it breaks after the
// last space up to there, in that run or an earlier one of the line; without
// a space, before the overflowing character, or before the run when not even
// its first character fits. The first character of a line always stays on
// it. A space that overflows ends the line, where it takes no room.
KTRichTextRun* KTRichText::BreakFullLine(std::vector<KTRichTextRun*>& lineRuns, int32_t fit) {
    KTRichTextRun* overflowing = lineRuns.back();
    for (size_t i = lineRuns.size(); i-- > 0;) {
        KTRichTextRun* run = lineRuns[i];
        const char* text = run->GetText();
        int32_t at = run == overflowing ? fit : run->GetLength() - 1;
        while (at >= 0 && text[at] != ' ')
            --at;
        if (at >= 0) {
            if (at + 1 < run->GetLength())
                run->SplitAfter(at + 1);
            MeasureRun(*run, UnlimitedWidth);
            return run;
        }
    }
    if (fit == 0 && lineRuns.size() > 1)
        return lineRuns[lineRuns.size() - 2];
    if (std::max(fit, 1) < overflowing->GetLength())
        overflowing->SplitAfter(std::max(fit, 1));
    MeasureRun(*overflowing, UnlimitedWidth);
    return overflowing;
}

// Where the run that starts with a tab begins: at the first stop beyond x,
// or the next multiple of the default tab width; a stop beyond the room, or
// none (a default width of 0 or less has none), gives a left stop at x.
int32_t KTRichText::TabPosition(KTRichTextRun& run, int32_t x, int32_t limit, const TextStyle& paragraph) {
    const TextStyle::TabStopList& stops = paragraph.GetTabStops().value;
    const auto stop = std::find_if(stops.begin(), stops.end(),
                                   [&](const TextStyle::TabStop& held) { return held.position > x; });
    TextStyle::TabStop target{TextStyle::TabLeft, x};
    if (stop != stops.end())
        target = *stop;
    else if (tabWidth > 0)
        target.position = int32_t(int64_t(tabWidth) * ((int64_t(x) + tabWidth) / tabWidth));
    if (target.position > limit)
        return x;
    switch (target.kind) {
    case TextStyle::TabRight:
        return std::max(x, target.position - FollowingWidth(run, false));
    case TextStyle::TabDecimal:
        return std::max(x, target.position - FollowingWidth(run, true));
    case TextStyle::TabCentre:
        return std::max(x, target.position - FollowingWidth(run, false) / 2);
    default:
        return target.position;
    }
}

// The width of the text after the tab that starts the run, up to the next
// tab or the paragraph end; toPeriod: up to and including the first period.
int32_t KTRichText::FollowingWidth(const KTRichTextRun& run, bool toPeriod) const {
    int32_t width = 0;
    for (const KTRichTextRun* r = &run; r; r = r->next) {
        if (r != &run && r->StartsWithTab())
            break;
        if (toPeriod) {
            const char* end = r->GetText() + r->GetLength();
            const char* period = std::find(r->GetText(), end, '.');
            if (period != end && !r->extents.empty())
                return width + r->extents[size_t(period - r->GetText())];
        }
        width += r->width;
        if (r->EndsParagraph())
            break;
    }
    return width;
}

// Heights, alignment and tops of the runs of a line that ends with last.
void KTRichText::PlaceLine(KTRichTextLine& line, KTRichTextRun* last, int32_t x0, int32_t room,
                           bool lastOfParagraph, const TextStyle& paragraph) {
    KTRichTextRun* stop = last->next;
    for (KTRichTextRun* run = line.firstRun; run != stop; run = run->next) {
        int32_t ascent = 0;
        int32_t descent = 0;
        AdjustedMetrics(*run, ascent, descent);
        line.ascent = std::max(line.ascent, ascent);
        line.descent = std::max(line.descent, descent);
    }
    lineLastRun = last;
    if (last->Last() == ' ')
        MeasureRun(*last, UnlimitedWidth);
    const int32_t total = last->x + last->width - x0;
    switch (paragraph.GetAlignment().value) {
    case TextStyle::AlignRight:
    case TextStyle::AlignCentre: {
        const int32_t shift = paragraph.GetAlignment().value == TextStyle::AlignRight ? room - total
                                                                                    : (room - total) / 2;
        for (KTRichTextRun* run = line.firstRun; run != stop; run = run->next)
            run->x += shift;
        break;
    }
    case TextStyle::AlignJustified:
        if (!lastOfParagraph)
            Justify(line.firstRun, last, std::max(0, room - total));
        break;
    default:
        break;
    }
    lineLastRun = nullptr;
    for (KTRichTextRun* run = line.firstRun; run != stop; run = run->next) {
        int32_t ascent = 0;
        int32_t descent = 0;
        AdjustedMetrics(*run, ascent, descent);
        run->y = line.top + line.ascent - ascent;
    }
}

// Spreads the free room over the spaces of the line, each run taking its
// share of what is left and following the one before; a line without
// spaces stays as it is.
void KTRichText::Justify(KTRichTextRun* first, KTRichTextRun* last, int32_t free) {
    KTRichTextRun* stop = last->next;
    int32_t spacesLeft = 0;
    for (KTRichTextRun* run = first; run != stop; run = run->next)
        spacesLeft += SpacesOfRun(*run);
    if (spacesLeft == 0)
        return;
    int32_t x = first->x;
    for (KTRichTextRun* run = first; run != stop; run = run->next) {
        const int32_t spaces = SpacesOfRun(*run);
        run->x = run->StartsWithTab() ? std::max(run->x, x) : x;
        if (spaces > 0) {
            const int32_t extra = int32_t((int64_t(free) * spaces + spacesLeft / 2) / spacesLeft);
            free -= extra;
            spacesLeft -= spaces;
            run->extraSpace = extra;
            MeasureRun(*run, UnlimitedWidth);
        }
        x = run->x + run->width;
    }
}

void KTRichText::MoveLine(size_t index, int32_t dy) {
    KTRichTextLine& line = lines[index];
    line.top += dy;
    LinesChanged();
    for (KTRichTextRun* run = line.firstRun; run != GetLineEnd(int32_t(index)); run = run->next)
        run->y += dy;
}

void KTRichText::ApplyVerticalAlignment() {
    if (lines.empty())
        return;
    const int32_t bottom = lines.back().GetBottom();
    switch (verticalAlignment) {
    case AlignBottom:
    case AlignMiddle: {
        // The text's own height decides the middle, so that aligning lines
        // placed once already (after an edit) leaves them where a first
        // placing puts them.
        const int32_t top = lines.front().top;
        const int32_t dy = verticalAlignment == AlignBottom ? layoutHeight - bottom
                                                            : (layoutHeight - (bottom - top)) / 2 - top;
        for (size_t i = 0; i < lines.size(); ++i)
            MoveLine(i, dy);
        break;
    }
    case AlignSpread: {
        int32_t free = layoutHeight;
        for (const KTRichTextLine& line : lines)
            free -= line.GetHeight();
        int32_t gapsLeft = int32_t(lines.size()) - 1;
        int32_t top = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            MoveLine(i, top - lines[i].top);
            top += lines[i].GetHeight();
            if (gapsLeft > 0) {
                const int32_t gap = free / gapsLeft;
                top += gap;
                free -= gap;
                --gapsLeft;
            }
        }
        break;
    }
    default:
        break;
    }
}

// Each tagged run takes the font of the effect that applies to it and is
// centred on its old box; the lines do not reflow.
void KTRichText::RefreshTagEffects() {
    if (layoutStale || !layoutRuns)
        return;
    MeasureScope measuring(*this);
    size_t line = 0;
    for (KTRichTextRun* run = layoutRuns; run; run = run->next) {
        while (line + 1 < lines.size() && run == lines[line + 1].firstRun)
            ++line;
        if (run->style->GetTagIds().value.GetCount() == 0)
            continue;
        // Measured as the line measured it: a final space takes no room.
        lineLastRun = line < lines.size() ? LastRunOfLine(line) : nullptr;
        const TextStyle* effect = FindTagEffectStyle(*run);
        const int32_t oldWidth = run->width;
        const int32_t oldHeight = run->height;
        AssignFont(*run, effect ? *effect : *run->style);
        MeasureRun(*run, UnlimitedWidth);
        run->x += (oldWidth - run->width) / 2;
        run->y += (oldHeight - run->height) / 2;
    }
    lineLastRun = nullptr;
}

const std::vector<KTRichTextLine>& KTRichText::GetLines() {
    LayOutIfStale();
    return lines;
}

const KTRichTextRun* KTRichText::GetLineEnd(int32_t line) const {
    return size_t(line) + 1 < lines.size() ? lines[size_t(line) + 1].firstRun : nullptr;
}

KTRichTextRun* KTRichText::LastRunOfLine(size_t line) const {
    KTRichTextRun* run = lines[line].firstRun;
    while (run->next && run->next != GetLineEnd(int32_t(line)))
        run = run->next;
    return run;
}

int32_t KTRichText::GetTextHeight() {
    LayOutIfStale();
    return lines.empty() ? 0 : lines.back().GetBottom();
}

int32_t KTRichText::GetLineCount() {
    LayOutIfStale();
    return std::max<int32_t>(1, int32_t(lines.size()));
}

int32_t KTRichText::GetLineOfPosition(int32_t position) {
    LayOutIfStale();
    if (position == -1)
        position = caretPosition;
    if (position < 0)
        return -1;
    int32_t characters = position / 2;
    for (size_t line = 0; line < lines.size(); ++line) {
        for (const KTRichTextRun* run = lines[line].firstRun; run != GetLineEnd(int32_t(line)); run = run->next) {
            if (characters < run->GetModelLength())
                return int32_t(line);
            characters -= run->GetModelLength();
        }
    }
    return -1;
}

int32_t KTRichText::GetLineTop(int32_t line) {
    LayOutIfStale();
    return line >= 0 && size_t(line) < lines.size() ? lines[size_t(line)].top : -1;
}

int32_t KTRichText::GetLineHeight(int32_t line) {
    LayOutIfStale();
    return line >= 0 && size_t(line) < lines.size() ? lines[size_t(line)].GetHeight() : -1;
}

// Paragraph n of the model, counted by paragraph ends.
KTRichTextRun* KTRichText::ParagraphStart(int32_t paragraph) {
    KTRichTextRun* run = firstRun;
    for (; run && paragraph > 0; run = run->next)
        if (run->EndsParagraph())
            --paragraph;
    return run;
}

int32_t KTRichText::ParagraphOfPosition(int32_t position) const {
    int32_t characters = std::max(position, 0) / 2;
    int32_t paragraph = 0;
    for (const KTRichTextRun* run = firstRun; run; run = run->next) {
        if (characters < run->GetLength())
            return paragraph;
        characters -= run->GetLength();
        if (run->EndsParagraph() && run->next)
            ++paragraph;
    }
    return paragraph;
}

std::vector<int32_t> KTRichText::LineParagraphs() const {
    std::vector<int32_t> paragraphs;
    int32_t paragraph = 0;
    for (size_t line = 0; line < lines.size(); ++line) {
        paragraphs.push_back(paragraph);
        if (LastRunOfLine(line)->EndsParagraph())
            ++paragraph;
    }
    return paragraphs;
}

// The touched paragraphs are copied from the model again and laid out from
// the top of their old first line; the lines after them move by the change.
void KTRichText::Relayout(int32_t fromPosition, int32_t toPosition) {
    if (relayoutSuspended || layoutStale || lines.empty())
        return;
    const int32_t firstParagraph = ParagraphOfPosition(std::min(fromPosition, toPosition));
    const int32_t lastParagraph = ParagraphOfPosition(std::max(fromPosition, toPosition));
    // The edit may have made or joined paragraphs: the old lines to replace
    // reach as far past the old paragraph as the count changed.
    const std::vector<int32_t> paragraphs = LineParagraphs();
    const int32_t added = ParagraphOfPosition(INT32_MAX - 1) - paragraphs.back();
    const auto firstOf = std::lower_bound(paragraphs.begin(), paragraphs.end(), firstParagraph);
    const auto endOf = std::upper_bound(paragraphs.begin(), paragraphs.end(), lastParagraph - added);
    const size_t firstLine = size_t(firstOf - paragraphs.begin());
    const size_t endLine = size_t(endOf - paragraphs.begin());
    if (firstLine >= endLine) {
        layoutStale = true;
        return;
    }
    MeasureScope measuring(*this);
    KTRichTextRun* oldStop = endLine < lines.size() ? lines[endLine].firstRun : nullptr;
    KTRichTextRun* before = firstLine > 0 ? LastRunOfLine(firstLine - 1) : nullptr;
    KTRichTextRun* copy = CopyForLayout(ParagraphStart(firstParagraph), ParagraphStart(lastParagraph + 1));
    int32_t y = lines[firstLine].top;
    std::vector<KTRichTextLine> laidOut;
    for (KTRichTextRun* paragraph = copy; paragraph;)
        paragraph = LayoutParagraph(paragraph, y, laidOut);
    // The new runs take the place of the old ones in the layout's chain.
    KTRichTextRun* oldFirst = before ? before->next : layoutRuns;
    KTRichTextRun* oldLast = oldFirst;
    while (oldLast->next != oldStop)
        oldLast = oldLast->next;
    oldLast->next = nullptr;
    KTRichTextRun::DeleteChain(oldFirst);
    KTRichTextRun* copyLast = copy;
    while (copyLast->next)
        copyLast = copyLast->next;
    copyLast->next = oldStop;
    (before ? before->next : layoutRuns) = copy;
    const int32_t dy = endLine < lines.size() ? y - lines[endLine].top : 0;
    LinesChanged();
    lines.erase(lines.begin() + std::ptrdiff_t(firstLine), lines.begin() + std::ptrdiff_t(endLine));
    lines.insert(lines.begin() + std::ptrdiff_t(firstLine), laidOut.begin(), laidOut.end());
    for (size_t line = firstLine + laidOut.size(); line < lines.size(); ++line)
        MoveLine(line, dy);
    ApplyVerticalAlignment();
    RefreshTagEffects();
}
