#include "core/publication/VRSStoredTransition.h"

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

// The record's data is copied in pieces of this size, so a data length that
// the file does not hold allocates no more than the file gives.
constexpr uint32_t CopyPiece = 4096;

} // namespace

void VRSStoredTransition::Read(VRSCompiledFile& file) {
    name.Clear();
    recordClass = NoRecord;
    recordData.clear();
    try {
        VRSFolderScope entry(file);
        entry.Open(VRSObjectCode::None(), VRSNextEntryKeyLength, false, true);
        ReadField(file, name);
        ReadRecord(file);
    } catch (const VRSFileException&) {
        name.Clear();
    }
}

void VRSStoredTransition::ReadRecord(VRSCompiledFile& file) {
    VRSObjectCode key;
    if (!ReadFirstKey(file, key, VRSRecordKeyLength) || key.GetClassCode() == NoRecord)
        return;
    VRSFolderScope record(file);
    record.Open(key, VRSRecordKeyLength, false, true);
    recordClass = key.GetClassCode();
    uint8_t piece[CopyPiece];
    while (file.GetDataRemaining() > 0) {
        const uint32_t got = file.Read(piece, CopyPiece);
        if (got == 0)
            throw VRSFileIncompleteReadException();
        recordData.insert(recordData.end(), piece, piece + got);
    }
}
