// The content as Rich Text Format, through the reader and the writer.
#include "media/KTRichText.h"
#include "media/KTRichTextRtfReader.h"
#include "media/KTRichTextRtfWriter.h"

namespace {

// While a whole text is read, nothing is laid out; after it, however the
// reading ends, the whole text is laid out anew.
class ReadingScope {
public:
    explicit ReadingScope(KTRichText& text) : text(text) { text.SuspendRelayout(true); }
    ~ReadingScope() {
        text.SuspendRelayout(false);
        text.MarkLayoutStale();
    }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

private:
    KTRichText& text;
};

} // namespace

// The text is checked before the content goes, so that a refused text
// leaves it as it was. The content is read at the caret, in a text of one
// paragraph end in the default style.
bool KTRichText::SetRtf(const KTString& rtf, bool ignoreIds) {
    if (!KTRichTextRtfReader::StartsAsRtf(rtf.CStr(), rtf.GetLength()))
        return false;
    SavedSelection saved;
    SaveSelection(saved);
    ReplaceRuns(new KTRichTextRun("\n", 1, &GetDefaultStyleEntry()));
    SetCaret(0);
    TextStyle start;
    GetSelectionStyle(start);
    KTRichTextRtfReader reader(*this, start, *firstRun->style, ignoreIds);
    {
        ReadingScope reading(*this);
        InsertRuns(reader.Read(rtf.CStr(), rtf.GetLength()));
    }
    RestoreSelection(saved);
    return true;
}

bool KTRichText::GetRtf(KTString& out, bool omitIds) const {
    const std::string written = KTRichTextRtfWriter(*this, omitIds).Write();
    out = KTString(written.data(), int32_t(written.size()));
    return true;
}
