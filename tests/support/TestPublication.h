#pragma once
// TestPublication: a built publication written to a temporary file and opened
// through the real container, for reader tests.
//
//   PublicationWriter pub;
//   pub.Slot(0).Data().I32(5);
//   TestPublication file(pub);
//   file.Open(SlotKey(0));                      // OpenFolder with the key's length
//
//   VRSBackground::VRSBackgroundProperties record;
//   EXPECT_TRUE(ReadObjectRecord(pub, VRSObjectCode(1, 0, 1), record));
#include <cstdint>
#include <vector>

#include "foundation/VRSFileException.h"
#include "foundation/VRSFolderScope.h"
#include "foundation/VRSObjectCode.h"
#include "tests/support/PublicationWriter.h"
#include "tests/support/TempFile.h"
#include "vrsfile/VRSCompiledFile.h"

class TestPublication {
public:
    explicit TestPublication(const std::vector<uint8_t>& bytes);
    explicit TestPublication(const PublicationWriter& writer) : TestPublication(writer.Build()) {}

    // OpenFolder of the key with its own length (create false).
    void Open(const PublicationKey& key, bool inMemory = false, bool openData = true);

    VRSCompiledFile& File() { return container; }
    VRSCompiledFile* operator->() { return &container; }
    const std::string& Path() const { return file.Path(); }

private:
    TempFile file;
    VRSCompiledFile container;
};

// Reads the record of the object folder of the code in slot 0 of the
// publication written, with the record's own reader; false when the reader
// raised the file's failure for a record cut short or damaged (the record
// then holds what was read).
template <class Record>
bool ReadObjectRecord(const PublicationWriter& writer, const VRSObjectCode& code, Record& record) {
    TestPublication publication(writer);
    publication.Open(SlotKey(0));
    VRSFolderScope folder(publication.File());
    folder.Open(code, VRSObjectKeyLength, false, true);
    try {
        record.Read(publication.File());
        return true;
    } catch (const VRSFileIncompleteReadException&) {
        return false;
    }
}
