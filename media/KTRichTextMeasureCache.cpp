#include "media/KTRichTextMeasureCache.h"

#include "media/KTRichTextRun.h"

const KTRichTextMeasureCache::Measurement* KTRichTextMeasureCache::Find(const KTRichTextRun& run,
                                                                          int32_t maximumWidth) const {
    const auto found = measured.find(&run);
    if (found == measured.end())
        return nullptr;
    const Measurement& kept = found->second;
    if (kept.font != run.font || kept.text != run.text || kept.widths.empty() ||
        kept.widths.back() > maximumWidth)
        return nullptr;
    return &kept;
}

void KTRichTextMeasureCache::Keep(const KTRichTextRun& run, const std::vector<int>& widths, int32_t height) {
    Measurement& kept = measured[&run];
    kept.font = run.font;
    kept.text = run.text;
    kept.widths = widths;
    kept.height = height;
}
