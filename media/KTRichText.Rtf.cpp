// The content as Rich Text Format, through the reader and the writer.
#include "media/KTRichText.h"
#include "media/KTRichTextRtfReader.h"
#include "media/KTRichTextRtfWriter.h"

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
    SuspendRelayout(true);
    TextStyle start;
    GetSelectionStyle(start);
    KTRichTextRtfReader reader(*this, start, *firstRun->style, ignoreIds);
    InsertRuns(reader.Read(rtf.CStr(), rtf.GetLength()));
    SuspendRelayout(false);
    layoutStale = true;
    RestoreSelection(saved);
    return true;
}

bool KTRichText::GetRtf(KTString& out, bool omitIds) const {
    const std::string written = KTRichTextRtfWriter(*this, omitIds).Write();
    out = KTString(written.data(), int32_t(written.size()));
    return true;
}
