// The caret, the selection and moving through the text by character, line
// and point.
#include <algorithm>

#include "media/KTRichText.h"

int32_t KTRichText::GetLength() const {
    int32_t characters = 0;
    for (const KTRichTextRun* run = firstRun; run; run = run->next)
        characters += run->GetLength();
    return std::max(characters - 1, 0);
}

// The odd position after the last character stands before the final
// paragraph end, which the caret takes as its place.
int32_t KTRichText::CharacterOfPosition(int32_t position) const {
    const int32_t length = GetLength();
    return position == 2 * length - 1 ? length : position / 2;
}

bool KTRichText::SetCaret(int32_t position) {
    if (!MoveCaret(position))
        return false;
    anchor = position;
    return true;
}

bool KTRichText::MoveCaret(int32_t position) {
    if (!IsValidPosition(position))
        return false;
    hasSelection = false;
    caretPosition = position;
    caretShown = true;
    return true;
}

// From an even low the selection takes the character after it; from an odd
// one, the character after the next boundary. Two positions on one boundary
// (2k + 1 and 2k + 2) select nothing.
bool KTRichText::ExtendSelection(int32_t position) {
    if (!IsValidPosition(position))
        return false;
    const int32_t low = std::min(anchor, position);
    const int32_t high = std::max(anchor, position);
    if (low == high || (high % 2 == 0 && high == low + 1))
        return MoveCaret(position);
    hasSelection = true;
    selectionStart = low + low % 2;
    selectionEnd = high + high % 2 - 1;
    caretPosition = position;
    caretShown = false;
    return true;
}

bool KTRichText::SetCaretAtPoint(int32_t x, int32_t y) {
    return SetCaret(PositionFromPoint(x, y));
}

bool KTRichText::ExtendSelectionToPoint(int32_t x, int32_t y) {
    return ExtendSelection(PositionFromPoint(x, y));
}

void KTRichText::SelectAll() {
    SetCaret(0);
    ExtendSelection(2 * GetLength());
}

bool KTRichText::GetSelection(int32_t& start, int32_t& end) const {
    start = selectionStart;
    end = selectionEnd;
    return hasSelection;
}

bool KTRichText::GetCaret(int32_t& position) const {
    position = caretPosition;
    return caretShown;
}

void KTRichText::SaveSelection(SavedSelection& saved) const {
    saved.anchor = anchor;
    saved.first = hasSelection ? selectionStart : caretShown ? caretPosition : -1;
    saved.second = hasSelection ? selectionEnd : -1;
}

// A position past the text moves to after its last character; in an empty
// text that is 0.
void KTRichText::RestoreSelection(const SavedSelection& saved) {
    const int32_t top = 2 * GetLength();
    const auto clamp = [top](int32_t position) {
        return position > top ? std::max(top - 1, 0) : std::max(position, 0);
    };
    // The anchor too, so that extending from it stays inside the text.
    anchor = clamp(saved.anchor);
    hasSelection = false;
    caretShown = false;
    if (saved.first < 0)
        return;
    const int32_t first = clamp(saved.first);
    if (saved.second >= 0 && clamp(saved.second) > first) {
        hasSelection = true;
        selectionStart = first;
        selectionEnd = clamp(saved.second);
        // The caret stands at the moving end, the one away from the anchor.
        caretPosition = anchor <= selectionStart ? selectionEnd : selectionStart;
        return;
    }
    MoveCaret(saved.second >= 0 ? std::min(first, clamp(saved.second)) : first);
}

bool KTRichText::PrevPosition(int32_t& position) const {
    if (position <= 0)
        return false;
    position = position + position % 2 - 2;
    return true;
}

// The odd position after a paragraph end is skipped, as it is the same
// boundary as the start of the next line; nothing lies past the last
// character but the final paragraph end.
bool KTRichText::NextPosition(int32_t& position) const {
    if (position < 0)
        return false;
    int32_t next = position + position % 2 + 1;
    int32_t character = 0;
    for (const KTRichTextRun* run = firstRun; run; run = run->next) {
        const int32_t index = next / 2 - character;
        if (index < run->GetLength()) {
            if (run->GetText()[index] == KTRichTextRun::LineFeed)
                ++next;
            break;
        }
        character += run->GetLength();
    }
    if (next > 2 * GetLength())
        return false;
    position = next;
    return true;
}

bool KTRichText::TextStart(int32_t& position) const {
    position = 0;
    return true;
}

bool KTRichText::TextEnd(int32_t& position) const {
    position = std::max(2 * GetLength() - 2, 0);
    return true;
}

bool KTRichText::LineAtPosition(int32_t position, int32_t& line) {
    if (!IsValidPosition(position))
        return false;
    size_t index = 0;
    int32_t runStart = 0;
    const KTRichTextRun* run = LaidOutRunAt(CharacterOfPosition(position), index, runStart);
    if (!run)
        return false;
    // After a value that goes on to other lines: on its last piece's line,
    // where the caret stands.
    const bool afterRun = position > 2 * runStart;
    for (const KTRichTextRun* piece = run->next; afterRun && piece && piece->continuesOtherText; piece = piece->next)
        if (index + 1 < lines.size() && lines[index + 1].firstRun == piece)
            ++index;
    line = int32_t(index);
    return true;
}

bool KTRichText::LineStart(int32_t& position) {
    int32_t line = 0;
    if (!LineAtPosition(position, line))
        return false;
    int32_t character = 0;
    for (const KTRichTextRun* run = layoutRuns; run != lines[size_t(line)].firstRun; run = run->next)
        character += run->GetModelLength();
    position = 2 * character;
    return true;
}

// After the last character of a line that breaks softly, before the
// paragraph end of one that has it.
bool KTRichText::LineEnd(int32_t& position) {
    int32_t line = 0;
    if (!LineAtPosition(position, line))
        return false;
    const KTRichTextRun* stop = GetLineEnd(line);
    int32_t character = 0;
    for (const KTRichTextRun* run = layoutRuns; run != stop; run = run->next)
        character += run->GetModelLength();
    position = LastRunOfLine(size_t(line))->EndsParagraph() ? 2 * (character - 1) : 2 * (character - 1) + 1;
    return true;
}

bool KTRichText::LineUp(int32_t& position) {
    return MoveToLine(position, -1);
}

bool KTRichText::LineDown(int32_t& position) {
    return MoveToLine(position, 1);
}

// Under the caret's x, one pixel below the top of the other line.
bool KTRichText::MoveToLine(int32_t& position, int32_t lineChange) {
    int32_t line = 0;
    if (!LineAtPosition(position, line))
        return false;
    // A line that holds only the middle of a value cut into pieces has no
    // position of its own: the next line on gets the caret.
    const VRSRect caret = CaretRect(position);
    for (int32_t target = line + lineChange; target >= 0 && size_t(target) < lines.size(); target += lineChange) {
        const int32_t found = PositionFromPoint(caret.left, lines[size_t(target)].top - scrollY + 1);
        int32_t foundLine = line;
        if (LineAtPosition(found, foundLine) && (foundLine - line) * lineChange > 0) {
            position = found;
            return true;
        }
    }
    return false;
}

const KTRichTextRun* KTRichText::LaidOutRunAt(int32_t character, size_t& line, int32_t& runStart) {
    LayOutIfStale();
    runStart = 0;
    for (line = 0; line < lines.size(); ++line) {
        for (const KTRichTextRun* run = lines[line].firstRun; run != GetLineEnd(int32_t(line)); run = run->next) {
            if (character < runStart + run->GetModelLength())
                return run;
            runStart += run->GetModelLength();
        }
    }
    return nullptr;
}

// In the run under the point, before the first character whose middle lies
// right of the point, else after its last character (a run of only a
// paragraph end: before it).
int32_t KTRichText::PositionFromPoint(int32_t x, int32_t y, bool* insideRun) {
    int32_t chosenStart = 0;
    bool inside = false;
    const KTRichTextRun* chosen = LaidOutRunAtPoint(x, y, chosenStart, inside);
    x += scrollX;
    if (insideRun)
        *insideRun = inside;
    // Shown text of its own has no positions inside: before it or after it.
    // Of one cut into pieces, the caret stands before the first piece or
    // after the last: a point on the last is after it, on another before it.
    if (chosen->ShowsOtherText()) {
        const int32_t length = chosen->modelLength;
        const int32_t start = chosen->ModelStart(chosenStart);
        const bool lastPiece = chosen->LastPiece() == chosen;
        const bool onePiece = lastPiece && !chosen->continuesOtherText;
        const bool after = lastPiece && (!onePiece || x >= chosen->x + chosen->width / 2);
        return length > 0 && after ? 2 * (start + length - 1) + 1 : 2 * start;
    }
    const int32_t characters = chosen->GetLength() - (chosen->EndsParagraph() ? 1 : 0);
    for (int32_t k = 0; k < characters && size_t(k) < chosen->extents.size(); ++k) {
        const int32_t before = k > 0 ? chosen->extents[size_t(k - 1)] : 0;
        if (chosen->x + (before + chosen->extents[size_t(k)]) / 2 > x)
            return 2 * (chosenStart + k);
    }
    return characters > 0 ? 2 * (chosenStart + characters - 1) + 1 : 2 * chosenStart;
}

const KTRichTextRun* KTRichText::RunFromPoint(int32_t x, int32_t y, bool& insideRun) {
    int32_t runStart = 0;
    return LaidOutRunAtPoint(x, y, runStart, insideRun);
}

// The line is the first whose bottom lies below the point, the run the last
// of it that starts left of the point.
const KTRichTextRun* KTRichText::LaidOutRunAtPoint(int32_t x, int32_t y, int32_t& runStart, bool& insideRun) {
    LayOutIfStale();
    x += scrollX;
    y += scrollY;
    size_t line = 0;
    while (line + 1 < lines.size() && lines[line].GetBottom() <= y)
        ++line;
    int32_t character = 0;
    for (const KTRichTextRun* run = layoutRuns; run != lines[line].firstRun; run = run->next)
        character += run->GetModelLength();
    const KTRichTextRun* chosen = lines[line].firstRun;
    runStart = character;
    for (const KTRichTextRun* run = chosen; run != GetLineEnd(int32_t(line)); run = run->next) {
        if (run->x <= x) {
            chosen = run;
            runStart = character;
        }
        character += run->GetModelLength();
    }
    insideRun = x >= chosen->x && x < chosen->x + chosen->width && y >= chosen->y && y < chosen->y + chosen->height;
    return chosen;
}

int32_t KTRichText::TabStartX(size_t line, const KTRichTextRun& run) const {
    if (&run != lines[line].firstRun) {
        const KTRichTextRun* before = lines[line].firstRun;
        while (before->next != &run)
            before = before->next;
        return before->x + before->width;
    }
    const bool firstOfParagraph = line == 0 || LastRunOfLine(line - 1)->EndsParagraph();
    return (firstOfParagraph ? run.style->GetFirstLineIndent() : run.style->GetLeftIndent()).value;
}

VRSRect KTRichText::CaretRect(int32_t position) {
    size_t line = 0;
    int32_t runStart = 0;
    const KTRichTextRun* run =
        IsValidPosition(position) ? LaidOutRunAt(CharacterOfPosition(position), line, runStart) : nullptr;
    if (!run)
        return VRSRect(0, 0, layoutWidth, layoutHeight);
    const int32_t before = std::clamp((position - 2 * runStart + 1) / 2, 0, run->GetModelLength());
    int32_t x = run->x;
    if (before > 0 && run->ShowsOtherText()) {
        run = run->LastPiece();
        x = run->x + run->width;
    } else if (before > 0)
        x += size_t(before) <= run->extents.size() ? run->extents[size_t(before - 1)] : run->width;
    else if (run->StartsWithTab())
        x = TabStartX(line, *run);
    return VRSRect(x - scrollX, run->y - scrollY, x - scrollX, run->y + run->height - scrollY);
}

KTRichTextRun* KTRichText::RunAtPosition(int32_t position, int32_t& runStart) {
    if (!IsValidPosition(position))
        return nullptr;
    const int32_t character = CharacterOfPosition(position);
    int32_t start = 0;
    for (KTRichTextRun* run = firstRun; run; run = run->next) {
        if (character < start + run->GetLength()) {
            runStart = 2 * start;
            return run;
        }
        start += run->GetLength();
    }
    return nullptr;
}
