/*
 * Converts an object code to and from its eight stored bytes, which Read takes from the file in
 * one piece.
 */
#include "foundation/VRSObjectCode.h"

#include "foundation/KTLittleEndian.h"
#include "foundation/VRSFile.h"

void VRSObjectCode::ToBytes(uint8_t (&bytes)[StoredSize]) const {
    // Category 2, class index 1 and instance -1 give 02 00 01 00 FF FF FF FF.
    StoreLittleEndian16(bytes, category);
    StoreLittleEndian16(bytes + 2, classIndex);
    StoreLittleEndian32(bytes + 4, static_cast<uint32_t>(instance));
}

VRSObjectCode VRSObjectCode::FromBytes(const uint8_t (&bytes)[StoredSize]) {
    return VRSObjectCode(LoadLittleEndian16(bytes), LoadLittleEndian16(bytes + 2),
                         static_cast<int32_t>(LoadLittleEndian32(bytes + 4)));
}

void VRSObjectCode::Read(VRSFile& file) {
    uint8_t bytes[StoredSize];
    // A short record throws here, before the assignment, so the code keeps its old value.
    file.ReadExact(bytes, StoredSize);
    *this = FromBytes(bytes);
}
