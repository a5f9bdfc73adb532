#pragma once
#include <cstdint>

struct KTRichTextRun;

// One laid-out line: its top, the largest ascent and descent of its runs, and
// its first run in the layout's own copy of the runs. The line ends where the
// next line's first run begins.
struct KTRichTextLine {
    int32_t top = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    KTRichTextRun* firstRun = nullptr;

    int32_t GetHeight() const { return ascent + descent; }
    int32_t GetBottom() const { return top + GetHeight(); }
};
