#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/KTString.h"

class KTRichTextFontItem;
struct KTRichTextRun;

// What the measuring context reported for the runs measured in one measuring
// session, so that a run measured again unchanged (the layout measures a
// run once to break its line and again to justify it) asks the platform
// nothing. Only measurements in which every character fitted are kept: the
// same text then fits again in any width at least as wide as it is, and the
// platform's answer would be the same.
class KTRichTextMeasureCache {
public:
    // The width through each character measured, and the height.
    struct Measurement {
        const KTRichTextFontItem* font = nullptr;
        KTString text;
        std::vector<int> widths;
        int32_t height = 0;
    };

    // The measurement kept for the run when its text, in its font, is what
    // was measured and it fits in the width; null otherwise.
    const Measurement* Find(const KTRichTextRun& run, int32_t maximumWidth) const;
    // Keeps the widths measured of the run's text (after a leading tab,
    // which measures nothing), all of which fitted, in place of what the
    // run had.
    void Keep(const KTRichTextRun& run, const std::vector<int>& widths, int32_t height);
    void Clear() { measured.clear(); }

private:
    // A run deleted during the session may leave its address to a new one:
    // the text and font kept tell them apart.
    std::unordered_map<const KTRichTextRun*, Measurement> measured;
};
