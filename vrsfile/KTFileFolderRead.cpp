#include "vrsfile/KTFileFolderRead.h"

#include <algorithm>

#include "foundation/KTLittleEndian.h"
#include "foundation/VRSFileException.h"

void KTFileFolderRead::Open(KTFileStream& source, const Body& body) {
    Place(source, body.start, body.held);
    bodyLength = body.length;
    firstWordKnown = false;
    scanPosition = 0;
    enumerating = false;
    enumPosition = 0;
    CloseData();
}

uint32_t KTFileFolderRead::ReadOutOfLine(void* buffer, uint32_t count) {
    if (!dataOpen)
        throw VRSFileIncompleteReadException();
    const uint32_t wanted = std::min(count, dataLength - dataPosition);
    if (wanted == 0)
        return 0;
    uint32_t got = 0;
    if (!ReadAt(dataStart + dataPosition, buffer, wanted, got))
        throw VRSFileErrorException();
    dataPosition += got;
    return got;
}

// A word that the end of the body cuts reads as no word at all, so that no
// read leaves the folder.
bool KTFileFolderRead::ReadWord(uint32_t at, uint32_t& word) {
    if (bodyLength - at < 4)
        return false;
    if (at == 0 && firstWordKnown) {
        word = firstWord;
        return true;
    }
    if (const uint8_t* held = WindowAt(at, 4)) {
        word = LoadLittleEndian32(held);
        return true;
    }
    uint8_t bytes[4];
    if (!ReadFullyAt(at, bytes, 4))
        return false;
    word = LoadLittleEndian32(bytes);
    return true;
}

void KTFileFolderRead::CloseData() {
    dataOpen = false;
    dataStart = 0;
    dataLength = 0;
    dataHeld = 0;
    dataPosition = 0;
}

bool KTFileFolderRead::EnumFirst(void* key, uint32_t keyLength) {
    enumerating = true;
    enumPosition = 0;
    return EnumNext(key, keyLength);
}

// Entries whose payload is shorter than the key or runs past the folder end
// the enumeration.
bool KTFileFolderRead::EnumNext(void* key, uint32_t keyLength) {
    if (!enumerating)
        return false;
    while (enumPosition < bodyLength) {
        uint32_t word = 0;
        if (!ReadWord(enumPosition, word))
            return false;
        enumPosition += 4;
        const uint32_t payload = word & PayloadMask;
        const bool keyed = (word & (DataBlockBit | KeylessBit)) == 0;
        if (payload > bodyLength - enumPosition || (keyed && payload < keyLength))
            return false;
        if (keyed && keyLength > 0 && !ReadFullyAt(enumPosition, key, keyLength))
            return false;
        enumPosition += payload;
        if (keyed)
            return true;
    }
    return false;
}

// An entry whose payload is shorter than the key or runs past the folder
// ends the search without a match.
bool KTFileFolderRead::FindChild(const void* key, uint32_t keyLength, Body& child) {
    while (scanPosition < bodyLength) {
        uint32_t word = 0;
        if (!ReadWord(scanPosition, word))
            return false;
        scanPosition += 4;
        uint32_t payload = word & PayloadMask;
        if (payload > bodyLength - scanPosition)
            return false;
        const bool dataBlock = (word & DataBlockBit) != 0;
        const bool keyed = !dataBlock && (word & KeylessBit) == 0;
        bool matches = !dataBlock && keyLength == 0;
        if (keyed && keyLength > 0) {
            if (payload < keyLength || !ReadKey(scanPosition, key, keyLength, matches))
                return false;
            scanPosition += keyLength;
            payload -= keyLength;
        }
        const uint32_t childBody = scanPosition;
        scanPosition += payload;
        if (matches) {
            child.start = BodyStart() + childBody;
            child.length = payload;
            child.held = HeldAt(childBody, payload);
            return true;
        }
    }
    return false;
}

// Compares a stored key with the one searched for: in place when the cache's
// window holds it, else read in pieces, so that no key needs a buffer of its
// own; false when the key cannot be read.
// The bytes are compared here: the run time's memcmp is a call through the
// import table that costs more than comparing a key of a few bytes.
bool KTFileFolderRead::ReadKey(uint32_t at, const void* key, uint32_t keyLength, bool& matches) {
    const auto* wanted = static_cast<const uint8_t*>(key);
    matches = true;
    if (const uint8_t* stored = WindowAt(at, keyLength)) {
        for (uint32_t i = 0; i < keyLength; ++i)
            matches = matches && stored[i] == wanted[i];
        return true;
    }
    uint8_t piece[16];
    for (uint32_t done = 0; done < keyLength;) {
        const uint32_t count = std::min<uint32_t>(sizeof piece, keyLength - done);
        if (!ReadFullyAt(at + done, piece, count))
            return false;
        for (uint32_t i = 0; i < count; ++i)
            matches = matches && piece[i] == wanted[done + i];
        done += count;
    }
    return true;
}

bool KTFileFolderRead::Seek(int32_t offset, int origin) {
    if (dataLength == 0)
        throw VRSFileCorruptFileException();
    int64_t target = 0;
    if (origin == KTFile::SeekStart)
        target = offset;
    else if (origin == KTFile::SeekCurrent)
        target = int64_t(dataPosition) + offset;
    else if (origin == KTFile::SeekEnd)
        target = int64_t(dataLength) + offset;
    else
        return false;
    if (target < 0 || target > int64_t(dataLength))
        return false;
    dataPosition = static_cast<uint32_t>(target);
    return true;
}

// Every entry before the data block must lie inside the body, the data block
// included, so the data never reaches past the folder.
void KTFileFolderRead::OpenData() {
    CloseData();
    uint32_t sum = 0;
    while (sum < bodyLength) {
        uint32_t word = 0;
        if (!ReadWord(sum, word))
            return;
        const uint32_t payload = word & PayloadMask;
        if (payload > bodyLength - sum - 4)
            throw VRSFileCorruptFileException();
        if (word & DataBlockBit) {
            dataOpen = true;
            dataStart = sum + 4;
            dataLength = payload;
            dataHeld = HeldAt(dataStart, payload);
            return;
        }
        sum += 4 + payload;
    }
}
