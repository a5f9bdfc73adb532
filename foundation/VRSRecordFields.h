#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "foundation/VRSFile.h"
#include "foundation/VRSFileException.h"
#include "foundation/VRSObjectCode.h"

// The fields of a record are read from its folder's data block in file order,
// each with its stored width, nothing between them. Records grow only by
// appending fields, so a field that older files lack is read in a guard of its
// own: when the record ends before it, it takes its missing-field default and
// reading goes on. Fields every file holds are read unguarded, so a record
// that ends before them raises to its reader's caller.

// One little-endian integer of the width of T (u8, i16, u16, i32, u32; a
// bool is a u8, true when not 0), an IEEE double as its eight little-endian
// bytes, or a value with a Read(file) of its own
// (VRSString, VRSObjectCode, VRSRect). A short record raises
// VRSFileIncompleteReadException; an integer then keeps its old value. File
// is VRSFile or VRSCompiledFile, whichever the value's Read takes.
template <class File, class T>
void ReadField(File& file, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        uint8_t stored;
        ReadField(file, stored);
        value = stored != 0;
    } else if constexpr (std::is_same_v<T, double>) {
        uint64_t bits = 0;
        ReadField(file, bits);
        value = std::bit_cast<double>(bits);
    } else if constexpr (std::is_integral_v<T>) {
        uint8_t bytes[sizeof(T)];
        file.ReadExact(bytes, sizeof(T));
        uint64_t bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
        value = static_cast<T>(bits);
    } else {
        value.Read(file);
    }
}

// Runs read(); true when it completed, false when the record ended before it
// (a VRSFileNonFatalException was raised and is swallowed here). For
// composite optional fields whose missing-field rule is more than a value.
template <class Read>
bool ReadOptional(Read&& read) {
    try {
        read();
        return true;
    } catch (const VRSFileNonFatalException&) {
        return false;
    }
}

// An optional trailing field: missing at the record's end gives `missing`.
template <class File, class T>
void ReadOptionalField(File& file, T& value, const std::type_identity_t<T>& missing) {
    if (!ReadOptional([&] { ReadField(file, value); }))
        value = missing;
}

// A field that files newer than `threshold` hold: read (as an optional field)
// only when the file's format version is above the threshold; older files
// give `missing`.
template <class File, class T>
void ReadVersionedField(File& file, T& value, uint32_t threshold, const std::type_identity_t<T>& missing) {
    if (file.GetVersion() > threshold)
        ReadOptionalField(file, value, missing);
    else
        value = missing;
}

// A stored 16-bit field; unguarded.
void ReadInt16(VRSFile& file, int16_t& value);

// Two i32 fields (a size, a point, an offset, a colour pair), each read on its
// own; each one the record lacks becomes 0.
void ReadIntPair(VRSFile& file, int32_t& first, int32_t& second);

// The keys of the keyed child folders of the current folder, in file order,
// read into the first keyLength bytes of the code; the rest of the code stays
// none, so with key length 4 the instance is -1. False when no key is left.
// keyLength is VRSObjectKeyLength or VRSRecordKeyLength.
bool ReadFirstKey(VRSFile& file, VRSObjectCode& code, int keyLength);
bool ReadNextKey(VRSFile& file, VRSObjectCode& code, int keyLength);
