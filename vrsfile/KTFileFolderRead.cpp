#include "vrsfile/KTFileFolderRead.h"

#include <algorithm>
#include <cstring>

#include "vrsfile/KTLittleEndian.h"
#include "vrsfile/KTMemoryFileStream.h"
#include "vrsfile/VRSFileException.h"

namespace {

void Skip(KTFileStream& stream, uint32_t count) {
    if (!stream.Seek(count, KTFile::SeekCurrent))
        throw VRSFileErrorException();
}

} // namespace

KTFileFolderRead::KTFileFolderRead(std::unique_ptr<KTFileStream> base, uint32_t bodyLength)
    : KTFileFolder(std::move(base)), bodyLength(bodyLength) {}

KTFileFolderRead::~KTFileFolderRead() = default;

// A word that the end of the body cuts reads as no word at all, so that no
// read leaves the folder.
bool KTFileFolderRead::ReadWord(KTFileStream& stream, uint32_t at, uint32_t& word) {
    uint8_t bytes[4];
    if (bodyLength - at < 4 || !stream.ReadFully(bytes, 4))
        return false;
    word = LoadLittleEndian32(bytes);
    return true;
}

void KTFileFolderRead::CloseData() {
    dataStream.reset();
    dataLength = 0;
    dataPosition = 0;
}

uint32_t KTFileFolderRead::Read(void* buffer, uint32_t count) {
    if (openChild)
        return openChild->Read(buffer, count);
    if (!dataStream)
        throw VRSFileIncompleteReadException();
    const uint32_t wanted = std::min(count, dataLength - dataPosition);
    if (wanted == 0)
        return 0;
    uint32_t got = 0;
    if (!dataStream->Read(buffer, wanted, got))
        throw VRSFileErrorException();
    dataPosition += got;
    return got;
}

bool KTFileFolderRead::EnumFirst(void* key, uint32_t keyLength) {
    if (openChild)
        return openChild->EnumFirst(key, keyLength);
    if (!baseStream->Clone(enumStream))
        throw VRSFileErrorException();
    enumPosition = 0;
    return EnumNext(key, keyLength);
}

// Entries whose payload is shorter than the key or runs past the folder end
// the enumeration.
bool KTFileFolderRead::EnumNext(void* key, uint32_t keyLength) {
    if (openChild)
        return openChild->EnumNext(key, keyLength);
    if (!enumStream)
        return false;
    while (enumPosition < bodyLength) {
        uint32_t word = 0;
        if (!ReadWord(*enumStream, enumPosition, word))
            return false;
        enumPosition += 4;
        const uint32_t payload = word & PayloadMask;
        const bool keyed = (word & (DataBlockBit | KeylessBit)) == 0;
        if (payload > bodyLength - enumPosition || (keyed && payload < keyLength))
            return false;
        const uint32_t keyRead = keyed ? keyLength : 0;
        if (keyRead > 0 && !enumStream->ReadFully(key, keyRead))
            return false;
        Skip(*enumStream, payload - keyRead);
        enumPosition += payload;
        if (keyed)
            return true;
    }
    return false;
}

void KTFileFolderRead::OpenFolder(const void* key, uint32_t keyLength, bool inMemory, bool openData) {
    if (openChild) {
        openChild->OpenFolder(key, keyLength, inMemory, openData);
        return;
    }
    uint32_t childLength = 0;
    std::unique_ptr<KTFileStream> stream = FindChild(key, keyLength, inMemory, childLength);
    if (!stream)
        throw VRSFileFolderNotFoundException();
    auto child = std::make_unique<KTFileFolderRead>(std::move(stream), childLength);
    if (openData)
        child->OpenData();
    openChild = std::move(child);
}

// Searches on from the scan position. An entry whose payload is shorter than
// the key or runs past the folder ends the search without a match.
std::unique_ptr<KTFileStream> KTFileFolderRead::FindChild(const void* key, uint32_t keyLength,
                                                          bool inMemory, uint32_t& childLength) {
    KTFileStream& scan = ScanStream();
    while (scanPosition < bodyLength) {
        uint32_t word = 0;
        if (!ReadWord(scan, scanPosition, word))
            return nullptr;
        scanPosition += 4;
        uint32_t payload = word & PayloadMask;
        if (payload > bodyLength - scanPosition)
            return nullptr;
        const bool dataBlock = (word & DataBlockBit) != 0;
        const bool keyed = !dataBlock && (word & KeylessBit) == 0;
        bool matches = !dataBlock && keyLength == 0;
        if (keyed && keyLength > 0) {
            if (payload < keyLength || !ReadKey(scan, key, keyLength, matches))
                return nullptr;
            scanPosition += keyLength;
            payload -= keyLength;
        }
        std::unique_ptr<KTFileStream> child;
        if (matches)
            child = ChildStream(inMemory, payload);
        Skip(scan, payload);
        scanPosition += payload;
        if (matches) {
            childLength = payload;
            return child;
        }
    }
    return nullptr;
}

// Reads a stored key in pieces and compares it with the one searched for, so
// that no key needs a buffer of its own; false when the key cannot be read.
bool KTFileFolderRead::ReadKey(KTFileStream& stream, const void* key, uint32_t keyLength, bool& matches) {
    const auto* wanted = static_cast<const uint8_t*>(key);
    uint8_t piece[16];
    matches = true;
    for (uint32_t done = 0; done < keyLength;) {
        const uint32_t count = std::min<uint32_t>(sizeof piece, keyLength - done);
        if (!stream.ReadFully(piece, count))
            return false;
        matches = matches && std::memcmp(piece, wanted + done, count) == 0;
        done += count;
    }
    return true;
}

// A stream that starts at the child's body, which is where the scan stream
// stands. Folders read in memory get one window cache, at the outermost of
// them; the folders inside read through it.
std::unique_ptr<KTFileStream> KTFileFolderRead::ChildStream(bool inMemory, uint32_t length) {
    std::unique_ptr<KTFileStream> stream;
    KTFileStream& scan = ScanStream();
    if (inMemory && !scan.IsMemoryStream())
        stream = std::make_unique<KTMemoryFileStream>(scan, length);
    else if (!scan.Clone(stream))
        throw VRSFileErrorException();
    return stream;
}

bool KTFileFolderRead::CloseFolder() {
    if (!openChild)
        return false;
    if (!openChild->CloseFolder())
        openChild.reset();
    return true;
}

uint32_t KTFileFolderRead::GetDataLength() {
    return openChild ? openChild->GetDataLength() : dataLength;
}

uint32_t KTFileFolderRead::GetDataRemaining() {
    return openChild ? openChild->GetDataRemaining() : dataLength - dataPosition;
}

bool KTFileFolderRead::Seek(int32_t offset, int origin) {
    if (openChild)
        return openChild->Seek(offset, origin);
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
    if (!dataStream->Seek(target - int64_t(dataPosition), KTFile::SeekCurrent))
        return false;
    dataPosition = static_cast<uint32_t>(target);
    return true;
}

// Every entry before the data block must lie inside the body, the data block
// included, so the data never reaches past the folder.
void KTFileFolderRead::OpenData() {
    CloseData();
    if (!baseStream->Clone(dataStream))
        throw VRSFileErrorException();
    uint32_t sum = 0;
    while (sum < bodyLength) {
        uint32_t word = 0;
        if (!ReadWord(*dataStream, sum, word))
            break;
        const uint32_t payload = word & PayloadMask;
        if (payload > bodyLength - sum - 4)
            throw VRSFileCorruptFileException();
        if (word & DataBlockBit) {
            dataLength = payload;
            return;
        }
        Skip(*dataStream, payload);
        sum += 4 + payload;
    }
    dataStream.reset();
}
