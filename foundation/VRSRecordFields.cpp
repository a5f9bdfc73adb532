/*
 * Reads integer fields of a record and walks the keys of child folders. ReadFirstKey and
 * ReadNextKey share ReadKey and differ only in the enumeration step they pass to it.
 */
#include "foundation/VRSRecordFields.h"

namespace {

using EnumStep = bool (VRSFile::*)(void*, uint32_t);

bool ReadKey(VRSFile& file, EnumStep step, VRSObjectCode& code, int keyLength) {
    if (keyLength <= 0 || keyLength > VRSObjectCode::StoredSize)
        throw VRSFileAssertException(__FILE__, __LINE__);
    uint8_t bytes[VRSObjectCode::StoredSize];
    // None is stored as eight FF bytes, so with a 4-byte key the untouched last four decode to
    // instance -1.
    VRSObjectCode::None().ToBytes(bytes);
    // Reset before the step, so the caller holds none when no key is left.
    code = VRSObjectCode::None();
    if (!(file.*step)(bytes, static_cast<uint32_t>(keyLength)))
        return false;
    code = VRSObjectCode::FromBytes(bytes);
    return true;
}

} // namespace

void ReadInt16(VRSFile& file, int16_t& value) {
    ReadField(file, value);
}

void ReadIntPair(VRSFile& file, int32_t& first, int32_t& second) {
    ReadOptionalField(file, first, 0);
    ReadOptionalField(file, second, 0);
}

bool ReadFirstKey(VRSFile& file, VRSObjectCode& code, int keyLength) {
    return ReadKey(file, &VRSFile::EnumFirst, code, keyLength);
}

bool ReadNextKey(VRSFile& file, VRSObjectCode& code, int keyLength) {
    return ReadKey(file, &VRSFile::EnumNext, code, keyLength);
}
