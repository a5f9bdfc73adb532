/*
 * Edits the runs of the singly linked chain that holds rich text: a cut or a join relinks the
 * neighbours and drops the extents, which must be measured again for the changed text, while the
 * borrowed font and style pass along by pointer and are not freed here.
 */
#include "media/KTRichTextRun.h"

#include <algorithm>
#include <string>

KTRichTextRun::KTRichTextRun(const char* characters, int32_t length, const KTRichTextStyle* style)
    : text(characters, length), style(style) {}

KTRichTextRun::KTRichTextRun(const KTRichTextRun& other)
    : text(other.text), x(other.x), y(other.y), width(other.width), height(other.height),
      extraSpace(other.extraSpace), modelLength(other.modelLength), continuesOtherText(other.continuesOtherText),
      font(other.font), extents(other.extents), style(other.style) {}

int32_t KTRichTextRun::CountSpaces(int32_t count) const {
    const char* characters = GetText();
    return int32_t(std::count(characters, characters + std::clamp(count, 0, GetLength()), ' '));
}

const KTRichTextRun* KTRichTextRun::LastPiece() const {
    const KTRichTextRun* piece = this;
    while (piece->next && piece->next->continuesOtherText)
        piece = piece->next;
    return piece;
}

KTRichTextRun* KTRichTextRun::SplitAfter(int32_t count) {
    KTRichTextRun* rest = new KTRichTextRun(GetText() + count, GetLength() - count, style);
    rest->font = font;
    rest->next = next;
    // Of a value shown for 5 model characters both parts keep 5: the first counts them, while the
    // rest counts 0 and uses the 5 in ModelStart to step back.
    rest->modelLength = modelLength;
    rest->continuesOtherText = ShowsOtherText();
    text = KTString(GetText(), count);
    extents.clear();
    next = rest;
    return rest;
}

// Needs a follower: next is not tested for null.
void KTRichTextRun::MergeNext() {
    KTRichTextRun* follower = next;
    text += follower->text;
    extents.clear();
    next = follower->next;
    delete follower;
}

void KTRichTextRun::ReplaceChar(int32_t index, char character) {
    if (index < 0 || index >= GetLength())
        return;
    std::string changed(GetText(), size_t(GetLength()));
    changed[size_t(index)] = character;
    text = KTString(changed.data(), GetLength());
}

void KTRichTextRun::DeleteChain(KTRichTextRun* first) {
    while (first) {
        // Read before the delete, which frees the link.
        KTRichTextRun* next = first->next;
        delete first;
        first = next;
    }
}
