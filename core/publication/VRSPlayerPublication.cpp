#include "core/publication/VRSPlayerPublication.h"

#include <utility>

#include "core/publication/VRSScreenMetrics.h"
#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "graphics/VRSPalette.h"
#include "media/KTRichTextFontList.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

constexpr int32_t PaletteDepth = 8;

} // namespace

// The publication is entered only once, with instance 0, whatever its key says.
VRSPlayerPublication::VRSPlayerPublication(VRSClassCode classCode, int32_t) : VRSPublication(classCode, 0) {}

VRSPlayerPublication::~VRSPlayerPublication() = default;

// The record folder holds, in this order: the colour depth in its data, the
// palette (8-bit publications only), the search dictionary, the
// control-library request and the property record in keyless entries, and
// the chapters' folders. The character set of the record is the one the
// fonts of rich text are made in where their faces have it.
void VRSPlayerPublication::Read(VRSCompiledFile& file) {
    palette.Reset();
    VRSFolderScope folder(file);
    folder.Open(code, VRSRecordKeyLength, true, true);
    ReadOptionalField(file, colourDepth, DefaultColourDepth);
    ReadPalette(file);
    ReadSearchDictionary(file);
    ReadControlLibraryRequest(file);
    properties.Read(file);
    KTRichTextFontList::SetPreferredCharacterSet(properties.characterSet);
    ReadChildren(file);
}

// An 8-bit publication brings its own colours, in the entry that follows the
// depth; any other depth uses the built-in colours on a palette display and
// no palette otherwise.
void VRSPlayerPublication::ReadPalette(VRSCompiledFile& file) {
    if (colourDepth == PaletteDepth) {
        palette.Reset(new VRSPalette);
        palette->Read(file);
    } else if (VRSScreenMetrics::Current().paletteDevice) {
        palette.Reset(new VRSPalette);
        palette->MakeDefault();
    }
}

// The length is checked against the entry's data before anything is
// allocated: one the entry cannot hold is taken for no dictionary.
void VRSPlayerPublication::ReadSearchDictionary(VRSCompiledFile& file) {
    searchDictionary.clear();
    VRSFolderScope entry(file);
    entry.Open(VRSObjectCode::None(), VRSNextEntryKeyLength, true, true);
    uint32_t length = 0;
    ReadOptionalField(file, length, 0);
    if (length == 0 || length > file.GetDataRemaining())
        return;
    searchDictionary.resize(length);
    file.ReadExact(searchDictionary.data(), length);
}

void VRSPlayerPublication::ReadControlLibraryRequest(VRSCompiledFile& file) {
    VRSFolderScope entry(file);
    entry.Open(VRSObjectCode::None(), VRSNextEntryKeyLength, true, true);
    ReadOptionalField(file, needsControlLibrary, false);
}
