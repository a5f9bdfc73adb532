/*
 * Finds or makes the shared item for a LOGFONT. A request is normalised and looked up; on a miss
 * its font is created, selected into the caller's context and measured before the item is stored.
 * The preferred character set is process-wide and is read when an item makes its handle, so it
 * must be set before the fonts it should affect.
 */
#include "media/KTRichTextFontList.h"

#include <cstring>

#include "graphics/VRSDrawContext.h"
#include "media/KTRichTextFontItem.h"

namespace {

int32_t preferredCharacterSet = ANSI_CHARSET;

constexpr size_t FaceNameSize = sizeof(LOGFONTA{}.lfFaceName);

} // namespace

KTRichTextFontList& KTRichTextFontList::Get() {
    static KTRichTextFontList list;
    return list;
}

KTRichTextFontItem* KTRichTextFontList::GetFontItem(const LOGFONTA& font, VRSDrawContext& measuring) {
    LOGFONTA key = font;
    // The comparison below covers the whole structure, so leftover bytes behind the face name
    // would make equal fonts differ.
    ClearPastFaceName(key);
    for (const std::unique_ptr<KTRichTextFontItem>& item : items)
        if (std::memcmp(&item->GetLogFont(), &key, sizeof key) == 0)
            return item.get();
    auto item = std::make_unique<KTRichTextFontItem>(key);
    TEXTMETRICA metrics{};
    measuring.SelectFont(item->GetFont());
    measuring.GetTextMetrics(metrics);
    item->SetMetrics(metrics);
    items.insert(items.begin(), std::move(item));
    return items.front().get();
}

void KTRichTextFontList::SetPreferredCharacterSet(int32_t characterSet) {
    preferredCharacterSet = characterSet;
}

int32_t KTRichTextFontList::GetPreferredCharacterSet() {
    return preferredCharacterSet;
}

void KTRichTextFontList::SetFaceName(LOGFONTA& font, const char* name) {
    const size_t length = strnlen(name, FaceNameSize - 1);
    // Clearing the field first supplies the terminator, but it also means name must not point into
    // this same field.
    std::memset(font.lfFaceName, 0, FaceNameSize);
    std::memcpy(font.lfFaceName, name, length);
}

void KTRichTextFontList::ClearPastFaceName(LOGFONTA& font) {
    font.lfFaceName[FaceNameSize - 1] = '\0';
    const size_t length = strnlen(font.lfFaceName, FaceNameSize);
    std::memset(font.lfFaceName + length, 0, FaceNameSize - length);
}
