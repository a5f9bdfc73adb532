/*
 * Turns plain structs of field values into the nested folders and data blocks of a publication
 * tree. Control goes from the top down: the publication's folder is handed to WriteChapter as
 * parent, and the chapter's folder to WritePage. Entries keep the order in which they are first
 * asked for, so the order of calls here is the file's layout. The folders returned belong to the
 * PublicationWriter and last no longer than it does.
 */
#include "tests/support/PublicationFixture.h"

RecordWriter& Code(RecordWriter& record, const StoredCode& code) {
    return record.Code(code.category, code.classIndex, code.instance);
}

void WriteIdentifier(FolderWriter& folder, const std::string& path, int16_t location, uint8_t resourceType) {
    folder.Keyless().Data().String(path).I16(location).U8(resourceType);
}

namespace {

void WritePasswords(RecordWriter& record, const PublicationFields& f) {
    // A count of zero or more is stored as given, whatever the list holds: passwordCount 3 with
    // one password writes the word 3 and then a single password.
    record.U16(uint16_t(f.passwordCount < 0 ? f.chapterPasswords.size() : f.passwordCount));
    for (const StoredPassword& password : f.chapterPasswords) {
        record.String(password.text);
        for (const StoredCode& chapter : password.chapters)
            Code(record, chapter);
        if (password.terminated)
            record.Code(0, 0, 0);
    }
}

void WritePropertyRecord(FolderWriter& folder, const PublicationFields& f) {
    FolderWriter& entry = folder.Keyless();
    RecordWriter& data = entry.Data();
    // Fields are cut by number, not by bytes: with storedFields 4 both halves of the position are
    // written, but not the client size or any later field of the data block.
    auto stored = [&](int field) { return field <= f.storedFields; };
    if (stored(1)) data.U8(f.hasCaption);
    if (stored(2)) data.String(f.title);
    if (stored(3)) data.U32(f.borderStyle);
    if (stored(4)) data.I32(f.positionX).I32(f.positionY);
    if (stored(5)) data.I32(f.clientWidth).I32(f.clientHeight);
    if (stored(6)) data.U8(f.changeDisplayMode);
    if (stored(7)) data.U8(f.fullScreen);
    if (stored(8)) data.U32(f.windowStyle);
    if (stored(9)) data.U32(f.flags);
    if (stored(10)) data.U32(f.idleSeconds);
    if (stored(11)) Code(data, f.idlePage);
    if (stored(12)) Code(data, f.exitPage);
    if (stored(13)) data.U32(f.exitStaySeconds);
    if (stored(14)) data.String(f.exitPassword);
    if (stored(15)) data.U8(f.displayMode);
    // The cursors are entries beside the data block, not bytes inside it. The block stays ahead of
    // them because Data() was called first, and field 18 follows field 15 directly in it.
    WriteIdentifier(entry, f.cursor);
    WriteIdentifier(entry, f.busyCursor);
    if (stored(18)) data.U32(f.defaultPageColour);
    if (stored(19)) data.I16(f.characterSet);
    if (stored(20)) data.U8(f.hasChapterPasswords);
    if (!f.hasChapterPasswords && !f.storesPasswordFields)
        return;
    if (stored(21)) WritePasswords(data, f);
    if (stored(22)) Code(data, f.refusedPage);
    if (stored(23)) data.U8(f.askMode);
}

void WritePalette(FolderWriter& folder, const std::vector<uint32_t>& colours) {
    RecordWriter& data = folder.Keyless().Data();
    data.I32(int32_t(colours.size()));
    // Each colour goes out lowest byte first: 0x00112233 is stored as 33 22 11 00.
    for (uint32_t colour : colours)
        data.U8(uint8_t(colour)).U8(uint8_t(colour >> 8)).U8(uint8_t(colour >> 16)).U8(0);
}

} // namespace

FolderWriter& WritePublication(PublicationWriter& publication, const PublicationRoot& root) {
    FolderWriter& folder = publication.Slot(0).Record(root.category, root.classIndex);
    RecordWriter& data = folder.Data();
    if (root.storesColourDepth)
        data.I32(root.colourDepth);
    if (root.storesColourDepth && root.colourDepth == 8)
        WritePalette(folder, root.palette);
    RecordWriter& dictionary = folder.Keyless().Data();
    dictionary.U32(uint32_t(root.dictionaryLength < 0 ? root.dictionary.size() : root.dictionaryLength));
    if (!root.dictionary.empty())
        dictionary.Bytes(root.dictionary.data(), root.dictionary.size());
    folder.Keyless().Data().U8(root.needsControlLibrary);
    WritePropertyRecord(folder, root.fields);
    return folder;
}

FolderWriter& WriteChapter(FolderWriter& publication, int32_t instance, const ChapterFields& f) {
    FolderWriter& chapter = publication.Object(0, 2, instance);
    // A chapter's fields sit in the data block of a keyless child, while a page's sit in the page
    // folder's own block. Adding the child before the folder is returned keeps it ahead of the
    // pages.
    RecordWriter& data = chapter.Keyless().Data();
    auto stored = [&](int field) { return field <= f.storedFields; };
    if (stored(1)) data.I32(f.windowWidth).I32(f.windowHeight);
    if (stored(2)) data.U8(f.ownWindow);
    if (stored(3)) data.U8(f.hasCaption);
    if (stored(4)) data.String(f.title);
    if (stored(5)) data.U32(f.borderStyle);
    if (stored(6)) data.I32(f.positionX).I32(f.positionY);
    if (stored(7)) data.I32(f.clientWidth).I32(f.clientHeight);
    if (stored(8)) data.U32(f.extraStyle);
    if (stored(9)) data.U8(f.keepAspectRatio);
    return chapter;
}

FolderWriter& WritePage(FolderWriter& chapter, int32_t instance, const PageFields& f) {
    FolderWriter& page = chapter.Object(0, 4, instance);
    RecordWriter& data = page.Data();
    auto stored = [&](int field) { return field <= f.storedFields; };
    if (stored(1)) data.U32(f.backgroundColour);
    if (stored(2)) data.Rect(f.left, f.top, f.right, f.bottom);
    if (stored(3)) data.String(f.name);
    if (stored(4)) data.I32(f.autoAdvanceDelay);
    // With a delay of -1 no target is written even if storedFields covers it, so the sound flags
    // then follow the delay directly in the block.
    if (stored(5) && f.autoAdvanceDelay != -1) Code(data, f.autoAdvanceTarget);
    WriteTransition(page, f.transitionIn);
    WriteTransition(page, f.transitionOut);
    if (stored(8)) data.U8(f.soundStopFlags);
    FolderWriter& events = page.Keyless();
    for (const std::vector<int32_t>& actionCodes : f.events) {
        FolderWriter& event = events.Record(3, 0);
        for (int32_t code : actionCodes)
            event.Record(3, 1).Data().Code(1, 2, code).I32(code).Code(0, 0, 0).Code(0, 0, 0).U32(0);
        // Data() is first called here, after the action records, so the delay block follows them
        // in the file. It holds one zero for each action.
        RecordWriter& delays = event.Data();
        for (size_t i = 0; i < actionCodes.size(); ++i)
            delays.U32(0);
    }
    if (f.storesEventMap) {
        FolderWriter& map = page.Keyless();
        // Entries and indexes match by position: {0, 2} gives two records with empty data blocks,
        // then one block holding the i16 values 0 and 2.
        for (size_t i = 0; i < f.autoStartEvents.size(); ++i)
            map.Record(3, 22).Data();
        RecordWriter& indexes = map.Data();
        for (int16_t index : f.autoStartEvents)
            indexes.I16(index);
    }
    return page;
}
