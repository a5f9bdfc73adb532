#pragma once
#include <cstdint>

#include "media/KTRichText.h"

class VRSDrawContext;
struct VRSRect;

// Plain text laid out as rich text in the default style and printed a page
// at a time: each page holds the lines that fit in it whole.
class VRSPrintRichText : public KTRichText {
public:
    // The text (its line feeds ending paragraphs) as one plain run.
    explicit VRSPrintRichText(const char* text = "");

    // Draws the lines from firstLine on that fit whole in the rect (logical
    // coordinates of the canvas) and moves firstLine on to the first line of
    // the next page; true while lines remain. A line taller than the rect
    // has a page of its own, cut at the rect's bottom.
    bool PrintPage(int32_t& firstLine, const VRSRect& rect, VRSDrawContext& canvas);

private:
    // The first line below those from `first` that fit in the height.
    int32_t FirstLineAfterPage(int32_t first, int32_t height);

    int32_t lastResolution = 0;
};
