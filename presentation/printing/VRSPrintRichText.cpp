/*
 * Lays out plain text and draws it in slices of a page. PrintPage renews a stale layout, scrolls
 * the wanted line to the top of the rect and draws; the caller keeps the line number between calls
 * and asks again until the answer is false.
 */
#include "presentation/printing/VRSPrintRichText.h"

#include <cstring>

#include <windows.h>

#include "foundation/VRSRect.h"
#include "graphics/VRSDrawContext.h"

VRSPrintRichText::VRSPrintRichText(const char* text) {
    const int32_t length = int32_t(std::strlen(text));
    if (length > 0)
        ReplaceRuns(new KTRichTextRun(text, length, &GetDefaultStyleEntry()));
    // A line that does not fit whole goes to the next page, not on both.
    SetDrawPartialLines(false);
}

bool VRSPrintRichText::PrintPage(int32_t& firstLine, const VRSRect& rect, VRSDrawContext& canvas) {
    int32_t width = 0, height = 0;
    GetSize(width, height);
    if (rect.GetWidth() != width)
        SetSize(rect.GetWidth(), rect.GetHeight());
    const int32_t resolution = canvas.GetDeviceCaps(LOGPIXELSY);
    if (resolution != lastResolution) {
        lastResolution = resolution;
        MarkLayoutStale();
    }
    if (IsLayoutStale())
        Layout();
    const int32_t lineCount = GetLineCount();
    if (firstLine < 0 || firstLine >= lineCount)
        return false;
    const int32_t top = GetLineTop(firstLine);
    // With rect.left 50, rect.top 40 and the line at 600, the offset is -50, 560, so that line
    // lands at 40.
    SetScrollOffset(-rect.left, top - rect.top);
    const int32_t next = FirstLineAfterPage(firstLine, rect.GetHeight());
    Draw(canvas, rect);
    firstLine = next;
    return next < lineCount;
}

int32_t VRSPrintRichText::FirstLineAfterPage(int32_t first, int32_t height) {
    const int32_t top = GetLineTop(first);
    const int32_t lineCount = GetLineCount();
    int32_t line = first;
    while (line < lineCount && GetLineTop(line) + GetLineHeight(line) - top <= height)
        ++line;
    // Progress on every page, also past a line taller than the page.
    return line == first ? first + 1 : line;
}
