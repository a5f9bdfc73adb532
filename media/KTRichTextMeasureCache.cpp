/*
 * Remembers per run the widths and height last measured, and hands them back while they still
 * answer the question asked. Find checks the kept font, text and widths against the run as it is
 * now, since it may have changed after Keep stored them.
 */
#include "media/KTRichTextMeasureCache.h"

#include <cstring>

#include "media/KTRichTextRun.h"

const KTRichTextMeasureCache::Measurement* KTRichTextMeasureCache::Find(const KTRichTextRun& run, int32_t count,
                                                                          int32_t maximumWidth) const {
    const auto found = measured.find(&run);
    if (found == measured.end())
        return nullptr;
    const Measurement& kept = found->second;
    const int32_t length = run.GetLength();
    // The order matters: count is checked before it indexes the widths, and the length before
    // memcmp reads that many bytes of the kept text.
    if (kept.font != run.font || count <= 0 || size_t(count) > kept.widths.size() ||
        length > kept.text.GetLength() || std::memcmp(kept.text.CStr(), run.GetText(), size_t(length)) != 0 ||
        kept.widths[size_t(count - 1)] > maximumWidth)
        return nullptr;
    return &kept;
}

void KTRichTextMeasureCache::Keep(const KTRichTextRun& run, const std::vector<int>& widths, int32_t fit,
                                  int32_t height) {
    Measurement& kept = measured[&run];
    kept.font = run.font;
    kept.text = run.text;
    // fit must lie between 0 and the number of widths given.
    kept.widths.assign(widths.begin(), widths.begin() + std::ptrdiff_t(fit));
    kept.height = height;
}
