#pragma once
#include <windows.h>

// One font of the process-wide font cache: the LOGFONT it was asked for, the
// metrics the measuring context reported for it, and its handle, made on
// first use. The cache deletes the handle.
class KTRichTextFontItem {
public:
    KTRichTextFontItem(const LOGFONTA& logFont) : logFont(logFont) {}
    KTRichTextFontItem(const KTRichTextFontItem&) = delete;
    KTRichTextFontItem& operator=(const KTRichTextFontItem&) = delete;
    ~KTRichTextFontItem();

    // Made on first use in the character set the face offers: the symbol set
    // for a symbol font, else the publication's preferred set where the face
    // has it, else the default set. Null (and reported) when Windows cannot
    // make it.
    HFONT GetFont();

    const LOGFONTA& GetLogFont() const { return logFont; }
    const TEXTMETRICA& GetMetrics() const { return metrics; }
    void SetMetrics(const TEXTMETRICA& measured) { metrics = measured; }

private:
    BYTE ChooseCharacterSet() const;
    static int CALLBACK OnFontFamily(const LOGFONTA* family, const TEXTMETRICA* metrics, DWORD fontType,
                                     LPARAM chosen);

    LOGFONTA logFont;
    TEXTMETRICA metrics{};
    HFONT font = nullptr;
};
