// Inserting and deleting text, and the styles of the caret and the
// selection.
#include <algorithm>
#include <cstring>

#include "media/KTRichText.h"

namespace {

// Runs hold NUL-terminated texts: a NUL byte would cut them.
std::string WithoutNuls(const char* text, int32_t count) {
    std::string kept;
    kept.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        if (text[i] != '\0')
            kept += text[i];
    return kept;
}

// The paragraph attributes that joined paragraphs take from the text at the
// selection's start.
KTRichTextStyle ParagraphLook(const KTRichTextStyle& style) {
    KTRichTextStyle look;
    look.SetAlignment(style.GetAlignment().value);
    look.SetLineSpacing(style.GetLineSpacing().value);
    look.SetLeftIndent(style.GetLeftIndent().value);
    look.SetRightIndent(style.GetRightIndent().value);
    look.SetFirstLineIndent(style.GetFirstLineIndent().value);
    return look;
}

} // namespace

void KTRichText::InsertText(const char* text, int32_t count) {
    if (count == -1)
        count = text ? int32_t(std::strlen(text)) : 0;
    if (count < 0 || (!text && count > 0))
        return;
    const std::string inserted = WithoutNuls(text, count);
    if (hasSelection)
        ReplaceSelection(inserted);
    else if (!inserted.empty())
        InsertAtCaret(inserted);
}

// Into the run at the caret; the caret goes after the text, or to the start
// of the new line when the text ends a paragraph.
void KTRichText::InsertAtCaret(const std::string& text) {
    int32_t runStart = 0;
    KTRichTextRun* run = RunAtPosition(caretPosition, runStart);
    if (!run)
        return;
    const int32_t at = std::clamp((caretPosition - runStart + 1) / 2, 0, run->GetLength());
    std::string changed(run->GetText(), size_t(run->GetLength()));
    changed.insert(size_t(at), text);
    run->text = KTString(changed.data(), int32_t(changed.size()));
    run->extents.clear();
    Normalise(RunBefore(run));
    const int32_t count = int32_t(text.size());
    const int32_t oldCaret = caretPosition;
    const int32_t newCaret = oldCaret + oldCaret % 2 + 2 * count - 1 + (text.back() == KTRichTextRun::LineFeed);
    SetCaret(newCaret);
    Relayout(oldCaret, newCaret);
}

// The selected runs go; the text joins the run before them, in its style
// (the first selected run's style when the selection starts a paragraph,
// where the run before belongs to the paragraph above), and is selected.
void KTRichText::ReplaceSelection(const std::string& text) {
    const int32_t first = selectionStart / 2;
    const int32_t last = selectionEnd / 2;
    KTRichTextRun* before = nullptr;
    KTRichTextRun* start = SplitAtCharacter(first, before);
    if (!start)
        return;
    const TextStyle* startStyle = start->style;
    const TextStyle paragraph = ParagraphLook(*startStyle);
    KTRichTextRun* ignored = nullptr;
    KTRichTextRun* stop = SplitAtCharacter(last + 1, ignored);
    bool joined = false;
    for (KTRichTextRun* run = start; run != stop;) {
        joined = joined || run->EndsParagraph();
        KTRichTextRun* next = run->next;
        delete run;
        run = next;
    }
    KTRichTextRun*& link = before ? before->next : firstRun;
    link = stop;
    if (!text.empty() && before && !before->EndsParagraph()) {
        before->text += KTString(text.data(), int32_t(text.size()));
        before->extents.clear();
    } else if (!text.empty()) {
        auto* run = new KTRichTextRun(text.data(), int32_t(text.size()), startStyle);
        run->next = stop;
        link = run;
    }
    Normalise(before);
    const int32_t position = 2 * first;
    const int32_t end = position + 2 * int32_t(text.size()) - 1;
    SetCaret(position);
    if (!text.empty())
        ExtendSelection(end);
    Relayout(position, std::max(position, end));
    if (joined)
        ApplyParagraphStyle(paragraph);
}

bool KTRichText::DeleteNextChar() {
    if (hasSelection)
        return false;
    int32_t next = caretPosition;
    if (!NextPosition(next))
        return false;
    anchor = caretPosition;
    ExtendSelection(next);
    if (!hasSelection)
        return false;
    InsertText("", 0);
    return true;
}

KTRichTextRun* KTRichText::SplitAtCharacter(int32_t character, KTRichTextRun*& before) {
    before = nullptr;
    int32_t start = 0;
    for (KTRichTextRun* run = firstRun; run; before = run, run = run->next) {
        if (character == start)
            return run;
        if (character < start + run->GetLength()) {
            before = run;
            return run->SplitAfter(character - start);
        }
        start += run->GetLength();
    }
    return nullptr;
}

KTRichTextRun* KTRichText::RunBefore(const KTRichTextRun* run) const {
    for (KTRichTextRun* before = firstRun; before; before = before->next)
        if (before->next == run)
            return before;
    return nullptr;
}

// Each run of the paragraphs takes a style over its own.
void KTRichText::ApplyParagraphStyle(const TextStyle& style) {
    const int32_t from = hasSelection ? selectionStart : caretPosition;
    const int32_t to = hasSelection ? selectionEnd : caretPosition;
    KTRichTextRun* stop = ParagraphStart(ParagraphOfPosition(to) + 1);
    for (KTRichTextRun* run = ParagraphStart(ParagraphOfPosition(from)); run != stop; run = run->next) {
        TextStyle candidate;
        candidate.ResolveFrom(style);
        candidate.SetParent(run->style);
        run->style = ShareStyle(candidate);
    }
    Normalise();
    Relayout(from, to);
}

void KTRichText::GetSelectionStyle(TextStyle& out) {
    int32_t runStart = 0;
    const int32_t first = hasSelection ? selectionStart : std::min(caretPosition, 2 * GetLength());
    KTRichTextRun* run = RunAtPosition(first, runStart);
    if (!run)
        run = firstRun;
    const TextStyle* firstStyle = run->style;
    out.ResolveFrom(*firstStyle);
    if (hasSelection) {
        int32_t character = runStart / 2 + run->GetLength();
        for (run = run->next; run && character <= selectionEnd / 2; run = run->next) {
            out.Intersect(*run->style);
            character += run->GetLength();
        }
    }
    // Flattened, it needs no parent, which would supply what the runs do
    // not have in common; it keeps the name of its chain's root.
    out.SetParent(nullptr);
    out.SetName(firstStyle->GetStyleName());
}

// From the run at the caret, or the run after the one where the selection
// ends; the final paragraph end is never selected.
bool KTRichText::SelectNextTaggedRange(uint32_t tagId) {
    int32_t runStart = 0;
    KTRichTextRun* run = RunAtPosition(hasSelection ? selectionEnd : caretPosition, runStart);
    if (run && hasSelection) {
        runStart += 2 * run->GetLength();
        run = run->next;
    }
    const auto carries = [tagId](const KTRichTextRun* r) {
        return r && r->next && r->style->GetTagIds().value.Contains(tagId);
    };
    for (; run && !carries(run); run = run->next)
        runStart += 2 * run->GetLength();
    if (!carries(run))
        return false;
    int32_t end = runStart + 2 * run->GetLength() - 1;
    for (run = run->next; carries(run); run = run->next)
        end += 2 * run->GetLength();
    SetCaret(runStart);
    return ExtendSelection(end);
}

void KTRichText::GetSelectedText(KTString& out) const {
    std::string selected;
    int32_t start = 0;
    for (const KTRichTextRun* run = firstRun; run && hasSelection; run = run->next) {
        const int32_t from = std::max(selectionStart / 2 - start, 0);
        const int32_t to = std::min(selectionEnd / 2 - start + 1, run->GetLength());
        if (from < to)
            selected.append(run->GetText() + from, size_t(to - from));
        start += run->GetLength();
    }
    out = KTString(selected.data(), int32_t(selected.size()));
}

// Between the runs before the caret's boundary and those after it.
void KTRichText::InsertRuns(KTRichTextRun* chain) {
    if (!chain)
        return;
    const int32_t oldCaret = caretPosition;
    KTRichTextRun* before = nullptr;
    KTRichTextRun* after = SplitAtCharacter((caretPosition + 1) / 2, before);
    int32_t characters = 0;
    KTRichTextRun* last = chain;
    for (KTRichTextRun* run = chain; run; run = run->next) {
        characters += run->GetLength();
        last = run;
    }
    last->next = after;
    (before ? before->next : firstRun) = chain;
    Normalise(before);
    const int32_t end = 2 * ((oldCaret + 1) / 2 + characters) - 1;
    SetCaret(oldCaret);
    ExtendSelection(std::min(end, 2 * GetLength()));
    Relayout(oldCaret, end);
}
