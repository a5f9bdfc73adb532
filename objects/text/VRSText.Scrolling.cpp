/*
 * Scrolls the text by line, page, paragraph, section or scroll bar position, and keeps a linked
 * scroll bar informed. ScrollAction maps action codes to the step methods. These ask GetTopLine
 * where the view stands, choose a target line and hand it to ScrollToLine, which limits the
 * offset, notifies the scroll bar and redraws. ScrollToRatio takes the other direction, from the
 * scroll bar to the text, and so bypasses ScrollToLine. Where the text has sections,
 * currentSection moves along with the steps.
 */
#include <algorithm>
#include <cmath>

#include "core/app/VRSApp.h"
#include "core/app/VRSPageView.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSScrollbarObjectAction.h"
#include "objects/text/VRSText.h"

// The scroll offset's y runs from 0 to the text height less the visible
// height; the steps move it to the top of a line.

int32_t VRSText::VisibleHeight() const { return GetRect().GetHeight() - 2 * marginY; }

// Negative when the text is shorter than its box: height 300 in a visible 400 gives -100. Callers
// must limit it themselves.
int32_t VRSText::HighestOffset() { return GetTextHeight() - VisibleHeight(); }

int32_t VRSText::ScrollY() const {
    int32_t x = 0, y = 0;
    GetScrollOffset(x, y);
    return y;
}

void VRSText::SetScrollY(int32_t y) {
    int32_t x = 0, old = 0;
    GetScrollOffset(x, old);
    SetScrollOffset(x, y);
}

int32_t VRSText::TopLineAt(int32_t y) {
    const std::vector<KTRichTextLine>& lines = GetLines();
    int32_t line = 0;
    while (line + 1 < int32_t(lines.size()) && lines[size_t(line) + 1].top <= y)
        ++line;
    return line;
}

int32_t VRSText::GetTopLine(bool& exact) {
    const std::vector<KTRichTextLine>& lines = GetLines();
    const int32_t y = ScrollY();
    if (lines.empty() || y < lines.front().top) {
        exact = false;
        return 0;
    }
    const int32_t line = TopLineAt(y);
    exact = y == lines[size_t(line)].top;
    return line;
}

// The system caret moves with the text it stands in.
void VRSText::AfterScroll() {
    UpdateCaret(false);
    Invalidate();
}

void VRSText::ScrollToLine(int32_t line) {
    const int32_t top = GetLineTop(line);
    // The lower limit is applied last, so a negative HighestOffset ends as 0. Top 900 with a
    // highest offset of 700 gives 700, so lines near the end do not reach the top of the box.
    SetScrollY(std::max(0, std::min(top, HighestOffset())));
    // Comes after the offset is set, because the notice reports the new ScrollY.
    NotifyScrollbar();
    AfterScroll();
}

bool VRSText::StepSection(int32_t step) {
    const int32_t target = currentSection + step;
    if (target < 0 || target >= sectionCount)
        return false;
    currentSection = target;
    Invalidate();
    return true;
}

void VRSText::ScrollLineUp() {
    if (sectionCount > 0)
        StepSection(-1);
    bool exact = false;
    const int32_t line = GetTopLine(exact);
    if (line > 0 || !exact)
        ScrollToLine(exact ? line - 1 : line);
}

void VRSText::ScrollLineDown() {
    if (sectionCount > 0)
        StepSection(1);
    bool exact = false;
    const int32_t line = GetTopLine(exact);
    if (line < GetLineCount() - 1)
        ScrollToLine(line + 1);
}

void VRSText::ScrollPageUp() {
    if (sectionCount > 0)
        StepSection(-1);
    bool exact = false;
    const int32_t line = GetTopLine(exact);
    if (line == 0) {
        if (!exact)
            ScrollToLine(0);
        return;
    }
    // Moves by the visible height less the top line's height, so pages overlap by about a line: at
    // offset 200 with 100 visible and a line of 20, the target is the line at 120.
    const int32_t above = TopLineAt(ScrollY() - (VisibleHeight() - GetLineHeight(line)));
    // At least one line up, even when the top line is as tall as the box and the distance shrinks
    // to nothing.
    ScrollToLine(std::min(above, line - 1));
}

void VRSText::ScrollPageDown() {
    if (sectionCount > 0)
        StepSection(1);
    bool exact = false;
    const int32_t line = GetTopLine(exact);
    if (line >= GetLineCount() - 1) {
        if (!exact)
            ScrollToLine(line);
        return;
    }
    const int32_t below = TopLineAt(ScrollY() + (VisibleHeight() - GetLineHeight(line)));
    // At least one line down, for the same reason as in ScrollPageUp.
    ScrollToLine(std::max(below, line + 1));
}

// The run from GetLineEnd is not part of the line, so the last run before it decides. A line
// without runs ends no paragraph. The index must be valid, as it is not checked.
bool VRSText::LineEndsParagraph(int32_t line) {
    const std::vector<KTRichTextLine>& lines = GetLines();
    const KTRichTextRun* end = GetLineEnd(line);
    const KTRichTextRun* last = nullptr;
    for (const KTRichTextRun* run = lines[size_t(line)].firstRun; run && run != end; run = run->next)
        last = run;
    return last && last->EndsParagraph();
}

int32_t VRSText::ParagraphFirstLine(int32_t line) {
    while (line > 0 && !LineEndsParagraph(line - 1))
        --line;
    return line;
}

void VRSText::ScrollParagraphUp() {
    // Unlike the line and page steps, a paragraph step in a text with sections moves the section
    // and does not scroll.
    if (sectionCount > 0) {
        StepSection(-1);
        return;
    }
    bool exact = false;
    const int32_t line = GetTopLine(exact);
    if (line == 0) {
        ScrollPageUp();
        return;
    }
    ScrollToLine(ParagraphFirstLine(line - 1));
}

void VRSText::ScrollParagraphDown() {
    if (sectionCount > 0) {
        StepSection(1);
        return;
    }
    bool exact = false;
    const int32_t line = GetTopLine(exact);
    const int32_t last = GetLineCount() - 1;
    if (line >= last) {
        // On the last line this only aligns a partly cut line with the top.
        ScrollPageDown();
        return;
    }
    int32_t end = line;
    while (end < last && !LineEndsParagraph(end))
        ++end;
    ScrollToLine(std::min(end + 1, last));
}

// Set as asked, without limits, and not reported back to the scroll bar.
void VRSText::ScrollToRatio(const VRSScrollbarObjectAction& action) {
    // Text height 500 with 200 visible and position 0.5 gives offset 150.
    SetScrollY(int32_t(std::trunc((GetTextHeight() - VisibleHeight()) * action.GetPosition())));
    AfterScroll();
}

// A position ratio of 0 / 0 (a text that exactly fills its box) goes as it
// is; the scroll bar takes a ratio that is not a number as 0.
void VRSText::NotifyScrollbar() {
    const VRSObjectCode& scrollbar = GetTextProperties().scrollbar;
    VRSApp* app = VRSGetApp();
    if (!IsOnInteractiveView() || scrollbar == VRSObjectCode(0, 0, 0) || !app)
        return;
    // Held as doubles so that the divisions below keep their fractions: height 500, visible 200
    // and offset 150 give the ratios 0.5 and 0.4.
    const double textHeight = GetTextHeight();
    const double visible = VisibleHeight();
    VRSScrollbarObjectAction action;
    action.SetActionCode(VRSActionCode::TargetScrolled);
    action.SetReceiverCode(scrollbar);
    action.SetViewCode(GetViewCode());
    action.SetPageCode(GetPageCode());
    action.SetScrollFlags(VRSScrollbarObjectAction::TargetPosition, 0);
    action.SetRatios(ScrollY() / (textHeight - visible), visible / textHeight);
    app->SendAction(action);
}

bool VRSText::ScrollAction(int32_t code, const VRSObjectAction& action) {
    namespace Code = VRSActionCode;
    // Tests ranges of codes, so it relies on the codes in each range being numbered without
    // foreign ones in between.
    const bool scrolls = (code >= Code::ScrollLineUp && code <= Code::ScrollParagraphDown) ||
                         (code >= Code::ScrollToTop && code <= Code::ScrollToLine) ||
                         (code >= Code::TargetLineUp && code <= Code::TargetStepDown);
    if (!scrolls)
        return false;
    // The action counts as handled, though a text stored as an image does not scroll.
    if (IsStoredAsImage())
        return true;
    const int32_t mode = GetTextProperties().scrollMode;
    switch (code) {
    case Code::ScrollLineUp: case Code::TargetLineUp: ScrollLineUp(); break;
    case Code::ScrollLineDown: case Code::TargetLineDown: ScrollLineDown(); break;
    case Code::ScrollPageUp: case Code::TargetPageUp: ScrollPageUp(); break;
    case Code::ScrollPageDown: case Code::TargetPageDown: ScrollPageDown(); break;
    case Code::ScrollParagraphUp: case Code::TargetParagraphUp: ScrollParagraphUp(); break;
    case Code::ScrollParagraphDown: case Code::TargetParagraphDown: ScrollParagraphDown(); break;
    case Code::ScrollToTop: ScrollToLine(0); break;
    case Code::ScrollToBottom: ScrollToLine(GetLineCount() - 1); break;
    case Code::ScrollToLine: ScrollToLine(int32_t(action.GetExtraWord())); break;
    case Code::TargetScrollTo:
        if (const auto* ratio = dynamic_cast<const VRSScrollbarObjectAction*>(&action))
            ScrollToRatio(*ratio);
        break;
    case Code::TargetStepUp:
        // The step size comes from the record's scrollMode; a mode outside these three leaves the
        // text where it is.
        if (mode == ScrollByLine) ScrollLineUp();
        else if (mode == ScrollByParagraph) ScrollParagraphUp();
        else if (mode == ScrollByPage) ScrollPageUp();
        break;
    case Code::TargetStepDown:
        if (mode == ScrollByLine) ScrollLineDown();
        else if (mode == ScrollByParagraph) ScrollParagraphDown();
        else if (mode == ScrollByPage) ScrollPageDown();
        break;
    }
    // Reached for all scroll codes, whether or not the text moved.
    return true;
}
