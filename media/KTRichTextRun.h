#pragma once
#include <cstdint>
#include <vector>

#include "foundation/KTString.h"

class KTRichTextFontItem;
class KTRichTextStyle;

// A stretch of rich text in one style, a link of the engine's chain of runs.
// Its place and size are the layout's; its font and style are borrowed from
// the font cache and from the engine's style lists.
struct KTRichTextRun {
    static constexpr char LineFeed = '\n';
    static constexpr char Tab = '\t';

    KTRichTextRun() = default;
    KTRichTextRun(const char* text, int32_t length, const KTRichTextStyle* style);
    // Copies text, place, size, model length, font, extents and style; not
    // the link.
    KTRichTextRun(const KTRichTextRun& other);
    KTRichTextRun& operator=(const KTRichTextRun&) = delete;

    int32_t GetLength() const { return text.GetLength(); }
    const char* GetText() const { return text.CStr(); }
    char First() const { return GetLength() > 0 ? text.CStr()[0] : '\0'; }
    char Last() const { return GetLength() > 0 ? text.CStr()[GetLength() - 1] : '\0'; }
    bool EndsParagraph() const { return Last() == LineFeed; }
    // The characters of the model the run stands for: its own, or those of
    // the model's run when it shows other text; the first piece of such a
    // run counts them all, the pieces after it none.
    int32_t GetModelLength() const { return continuesOtherText ? 0 : modelLength >= 0 ? modelLength : GetLength(); }
    bool ShowsOtherText() const { return modelLength >= 0; }
    // The first model character the run stands for, from the characters
    // counted before it: a later piece of other text shares its first's.
    int32_t ModelStart(int32_t countedBefore) const {
        return continuesOtherText ? countedBefore - modelLength : countedBefore;
    }
    bool StartsWithTab() const { return First() == Tab; }
    // Of a run that shows other text: the piece of it that ends it.
    const KTRichTextRun* LastPiece() const;
    // Spaces among the first count characters.
    int32_t CountSpaces(int32_t count) const;
    // Cuts the run after its first count characters; the rest, with the same
    // style and font, becomes a new run linked after it, and is returned.
    // The extents of both are dropped: they are measured again. Of a run
    // that shows other text, the first part stands for all its model's
    // characters.
    KTRichTextRun* SplitAfter(int32_t count);
    // Takes the text of the run that follows it and drops that run.
    void MergeNext();
    // Deletes the chain that starts at the run.
    static void DeleteChain(KTRichTextRun* first);
    // Replaces the character at the index (a tab made a space).
    void ReplaceChar(int32_t index, char character);

    KTString text;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Added by justification, shared among the run's spaces.
    int32_t extraSpace = 0;
    // Of a laid-out run whose text is not its model's (a variable field
    // shows its value): how many characters the model's run holds, which
    // positions count (in every piece of it); -1 when the text is the
    // model's.
    int32_t modelLength = -1;
    // Of such a run: a piece after the first (the rest of a wrapped value,
    // or what follows a tab in it).
    bool continuesOtherText = false;
    KTRichTextFontItem* font = nullptr;
    // For each character, the width of the text from the start through it.
    std::vector<int32_t> extents;
    const KTRichTextStyle* style = nullptr;
    KTRichTextRun* next = nullptr;
};
