#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/KTString.h"

class KTRichTextFontItem;
struct KTRichTextRun;

// What the measuring context reported for the runs measured in one measuring
// session, so that a run measured again (the layout measures a run to break
// its line, again once it is cut where the line breaks, and again to justify
// the line) asks the platform nothing. The widths through the characters
// that fitted are kept: the width through a character of a text is the
// width of the text cut after it, so the run's text, or the part of it a
// line break leaves it, fits again in any width at least that wide, with
// the same widths the platform would report. Only the width through the last
// of the characters asked for is checked against that width: the widths the
// platform reports are cumulative and never decrease, as no character extra
// is set on the measuring context.
class KTRichTextMeasureCache {
public:
    // The width through each character that fitted, and the height.
    struct Measurement {
        const KTRichTextFontItem* font = nullptr;
        KTString text;
        std::vector<int> widths;
        int32_t height = 0;
    };

    // The measurement kept for the run when, in its font, its text is what
    // was measured or the start of it, the first count characters measured
    // fitted and they fit in the width; null otherwise.
    const Measurement* Find(const KTRichTextRun& run, int32_t count, int32_t maximumWidth) const;
    // Keeps the first fit widths measured of the run's text in place of
    // what the run had.
    void Keep(const KTRichTextRun& run, const std::vector<int>& widths, int32_t fit, int32_t height);
    void Clear() { measured.clear(); }

private:
    // A run deleted during the session may leave its address to a new one:
    // the text and font kept tell them apart.
    std::unordered_map<const KTRichTextRun*, Measurement> measured;
};
