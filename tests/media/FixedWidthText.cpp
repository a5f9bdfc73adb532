#include "tests/media/FixedWidthText.h"

#include "media/KTRichTextFontItem.h"

// What takes no room always fits. Justification's extra room goes to the spaces as the platform gives it:
// evenly, the remainder one pixel each to the first.
int32_t FixedWidthText::MeasureRun(KTRichTextRun& run, int32_t maximumWidth) {
    const int32_t length = run.GetLength();
    const char* text = run.GetText();
    const bool freeLastSpace = EndsItsLine(run) && run.Last() == ' ';
    const int32_t spaces = run.CountSpaces(length - (freeLastSpace ? 1 : 0));
    run.extents.assign(size_t(length), 0);
    int32_t x = 0;
    int32_t fit = length;
    int32_t spaceIndex = 0;
    for (int32_t i = 0; i < length; ++i) {
        const bool last = i == length - 1;
        const bool free = (i == 0 && text[i] == '\t') || (last && (text[i] == '\n' || freeLastSpace));
        int32_t width = free ? 0 : characterWidth;
        if (text[i] == ' ' && !free && run.extraSpace > 0 && spaces > 0)
            width += run.extraSpace / spaces + (spaceIndex++ < run.extraSpace % spaces ? 1 : 0);
        x += width;
        run.extents[size_t(i)] = x;
        if (!free && x > maximumWidth && fit == length)
            fit = i;
    }
    run.width = fit == length ? x : (fit > 0 ? run.extents[size_t(fit - 1)] : 0);
    run.height = run.font ? run.font->GetMetrics().tmHeight : 0;
    return fit;
}
