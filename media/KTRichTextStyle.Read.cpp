#include "foundation/VRSFileException.h"
#include "foundation/VRSRecordFields.h"
#include "media/KTRichTextStyle.h"
#include "vrsfile/VRSCompiledFile.h"
#include "vrsfile/VRSString.h"

namespace {

// A count of entries of entrySize bytes that the rest of the record must
// hold: a negative one, or one beyond what is left, marks the record as cut
// short before anything is read or allocated for it.
uint32_t ReadCount(VRSCompiledFile& file, uint32_t entrySize) {
    int32_t count = 0;
    ReadField(file, count);
    if (count < 0 || uint64_t(count) * entrySize > file.GetDataRemaining())
        throw VRSFileIncompleteReadException();
    return uint32_t(count);
}

} // namespace

template <class T>
void KTRichTextStyle::ReadGated(VRSCompiledFile& file, uint32_t bit, T& field) {
    if (mask & bit)
        ReadField(file, field);
}

// Every field is required; those of attributes the mask lacks are not stored.
void KTRichTextStyle::Read(VRSCompiledFile& file) {
    ReadField(file, mask);
    ReadField(file, values);
    if (mask & FontName) {
        VRSString stored;
        stored.ReadRequired(file);
        fontName = stored;
    }
    ReadGated(file, FontSize, fontSize);
    ReadGated(file, TextColour, textColour);
    ReadGated(file, Background, backgroundColour);
    ReadGated(file, Shadow, shadowColour);
    if (mask & TagIds)
        ReadTagIds(file);
    ReadGated(file, Alignment, alignment);
    ReadGated(file, LineSpacing, lineSpacing);
    ReadGated(file, FirstLineIndent, firstLineIndent);
    ReadGated(file, LeftIndent, leftIndent);
    ReadGated(file, RightIndent, rightIndent);
    if (mask & TabStops)
        ReadTabStops(file);
}

void KTRichTextStyle::ReadTagIds(VRSCompiledFile& file) {
    for (uint32_t left = ReadCount(file, sizeof(uint32_t)); left > 0; --left) {
        uint32_t id = 0;
        ReadField(file, id);
        tagIds.Add(id);
    }
}

void KTRichTextStyle::ReadTabStops(VRSCompiledFile& file) {
    for (uint32_t left = ReadCount(file, 2 * sizeof(int32_t)); left > 0; --left) {
        TabStop stop{};
        ReadField(file, stop.kind);
        ReadField(file, stop.position);
        AddTabStop(stop);
    }
}
