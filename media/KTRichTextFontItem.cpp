/*
 * Makes a font handle on demand for one cached LOGFONT and frees it with the item. The first
 * request lists the face's character sets through a callback, puts the chosen set into a copy of
 * the LOGFONT and creates the font; later requests return the kept handle.
 */
#include "media/KTRichTextFontItem.h"

#include "foundation/VRSCallbackGuard.h"
#include "graphics/VRSGraphicsHost.h"
#include "graphics/VRSScreenDC.h"
#include "media/KTRichTextFontList.h"

KTRichTextFontItem::~KTRichTextFontItem() {
    if (font)
        DeleteObject(font);
}

HFONT KTRichTextFontItem::GetFont() {
    if (font)
        return font;
    // Only a copy gets the chosen set: the font list compares the stored LOGFONT byte for byte
    // with later requests, so it has to stay as asked for.
    LOGFONTA chosen = logFont;
    chosen.lfCharSet = ChooseCharacterSet();
    font = CreateFontIndirectA(&chosen);
    if (!font)
        VRSReportGraphicsError(VRSErrorCreateFont);
    return font;
}

// Every character set of the face is listed; among its TrueType entries a
// symbol font, or one in the preferred set, decides, the later one winning.
BYTE KTRichTextFontItem::ChooseCharacterSet() const {
    LOGFONTA wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    KTRichTextFontList::SetFaceName(wanted, logFont.lfFaceName);
    BYTE chosen = DEFAULT_CHARSET;
    VRSScreenDC screen;
    EnumFontFamiliesExA(screen.Get(), &wanted, reinterpret_cast<FONTENUMPROCA>(OnFontFamily),
                        reinterpret_cast<LPARAM>(&chosen), 0);
    return chosen;
}

int CALLBACK KTRichTextFontItem::OnFontFamily(const LOGFONTA* family, const TEXTMETRICA*, DWORD fontType,
                                              LPARAM chosen) {
    return VRSCallbackGuard::Run(0, [&] {
        // Returning 1 keeps the enumeration going, here past an entry that is not TrueType.
        if (!(fontType & TRUETYPE_FONTTYPE))
            return 1;
        const BYTE set = family->lfCharSet;
        if (set == SYMBOL_CHARSET || set == KTRichTextFontList::GetPreferredCharacterSet())
            *reinterpret_cast<BYTE*>(chosen) = set;
        return 1;
    });
}
