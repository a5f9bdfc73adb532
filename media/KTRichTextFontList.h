#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <windows.h>

class KTRichTextFontItem;
class VRSDrawContext;

// The fonts of every rich-text engine of the process, one per distinct
// LOGFONT, kept until the process ends, when the handles made are deleted.
// Used on the one thread of the player.
class KTRichTextFontList {
public:
    static KTRichTextFontList& Get();

    // The item of the LOGFONT, compared byte for byte once the face name is
    // cleared past its terminator; a new one is measured on the context
    // (its font is left selected there) and goes in front of the cache.
    KTRichTextFontItem* GetFontItem(const LOGFONTA& font, VRSDrawContext& measuring);
    int32_t GetCount() const { return int32_t(items.size()); }

    // The character set that fonts are made in where the face has it: the
    // publication's.
    static void SetPreferredCharacterSet(int32_t characterSet);
    static int32_t GetPreferredCharacterSet();

    // Copies the name into the face name of the LOGFONT, cut to the 31
    // characters that leave room for the terminator.
    static void SetFaceName(LOGFONTA& font, const char* name);

private:
    KTRichTextFontList() = default;
    // A face name without its terminator in the field is cut to 31
    // characters; the bytes after the terminator are cleared.
    static void ClearPastFaceName(LOGFONTA& font);

    std::vector<std::unique_ptr<KTRichTextFontItem>> items; // newest first
};
