#pragma once
// A rich-text engine whose runs measure every character as the same width
// (a leading tab, a paragraph end and a line's final space as 0), so that
// layout can be checked in round numbers. Fonts are the real ones of the
// cache, so heights are the font's.
#include "media/KTRichText.h"

class FixedWidthText : public KTRichText {
public:
    explicit FixedWidthText(int32_t characterWidth = 10) : characterWidth(characterWidth) {}

    int32_t MeasureRun(KTRichTextRun& run, int32_t maximumWidth) override;

private:
    int32_t characterWidth;
};
