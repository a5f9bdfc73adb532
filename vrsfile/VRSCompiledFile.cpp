#include "vrsfile/VRSCompiledFile.h"

#include <cstring>

#include "vrsfile/KTFileFolderRead.h"
#include "vrsfile/KTLittleEndian.h"
#include "vrsfile/KTMemoryFileStream.h"

namespace {

constexpr uint32_t EmptySlot = 0xFFFFFFFF;
constexpr uint32_t HeaderSize = 8;

} // namespace

VRSCompiledFile::VRSCompiledFile(std::unique_ptr<KTFile> file) : file(std::move(file)) {}

VRSCompiledFile::~VRSCompiledFile() { Close(); }

bool VRSCompiledFile::Open(bool create, bool write) {
    if (open)
        return true;
    if (!file || !file->Open(KTFile::OpenRead))
        return false;
    open = true;
    baseStream = std::make_unique<KTFileStream>(*file);
    ReadHeader();
    return true;
}

// A table that the file cannot hold whole is dropped before anything is
// allocated for it, as is one that cannot be read whole.
void VRSCompiledFile::ReadHeader() {
    int32_t size = 0, time = 0;
    fileSize = file->GetSizeAndTime(size, time) && size > 0 ? uint64_t(size) : 0;
    uint8_t header[HeaderSize];
    uint32_t got = 0;
    if (!baseStream->Read(header, HeaderSize, got))
        got = 0;
    if (got >= 4)
        version = LoadLittleEndian32(header);
    if (got < HeaderSize)
        return;
    const uint64_t slots = LoadLittleEndian32(header + 4);
    if (HeaderSize + 4 * slots > fileSize)
        return;
    std::vector<uint8_t> raw(4 * slots);
    if (!baseStream->ReadFully(raw.data(), static_cast<uint32_t>(raw.size())))
        return;
    table.resize(slots);
    for (uint64_t slot = 0; slot < slots; ++slot)
        table[slot] = LoadLittleEndian32(raw.data() + 4 * slot);
}

void VRSCompiledFile::Close() {
    if (!open)
        return;
    while (outermost)
        CloseFolder();
    baseStream.reset();
    file->Close();
    file.reset();
    table.clear();
    open = false;
}

void VRSCompiledFile::ReadExact(void* buffer, uint32_t count) {
    if (Read(buffer, count) != count)
        throw VRSFileIncompleteReadException();
}

uint32_t VRSCompiledFile::Read(void* buffer, uint32_t count) {
    if (!outermost)
        throw VRSFileIncompleteReadException();
    return outermost->Read(buffer, count);
}

void VRSCompiledFile::OpenFolder(const void* key, uint32_t keyLength, bool create, bool inMemory,
                                 bool openData) {
    if (outermost)
        outermost->OpenFolder(key, keyLength, inMemory, openData);
    else
        OpenTopLevelFolder(key, keyLength, inMemory, openData);
}

// The key's first u32 is the slot index, so a top-level key is at least 4
// bytes. An entry must lie inside the file: a length field cut by the end of
// the file, a length shorter than the key or a body past the end is a short
// top-level entry.
void VRSCompiledFile::OpenTopLevelFolder(const void* key, uint32_t keyLength, bool inMemory,
                                         bool openData) {
    if (keyLength < 4)
        throw VRSFileFolderNotFoundException();
    const uint32_t index = LoadLittleEndian32(static_cast<const uint8_t*>(key));
    if (index >= table.size() || table[index] == EmptySlot)
        throw VRSFileFolderNotFoundException();
    const uint64_t entry = HeaderSize + 4 * uint64_t(table.size()) + table[index];
    if (entry + 4 > fileSize)
        throw VRSFileFolderNotFoundException();
    std::unique_ptr<KTFileStream> stream;
    if (!baseStream->Clone(stream))
        throw VRSFileErrorException();
    // L and the key in one read.
    std::vector<uint8_t> stored(4 + size_t(keyLength));
    if (!stream->Seek(int64_t(entry), KTFile::SeekStart) ||
        !stream->ReadFully(stored.data(), uint32_t(stored.size())))
        throw VRSFileFolderNotFoundException();
    const uint32_t length = LoadLittleEndian32(stored.data());
    if (length < keyLength || entry + 4 + length > fileSize ||
        std::memcmp(stored.data() + 4, key, keyLength) != 0)
        throw VRSFileFolderNotFoundException();
    const uint32_t bodyLength = length - keyLength;
    if (inMemory)
        stream = std::make_unique<KTMemoryFileStream>(*stream, bodyLength);
    auto folder = std::make_unique<KTFileFolderRead>(std::move(stream), bodyLength);
    if (openData)
        folder->OpenData();
    outermost = std::move(folder);
}

void VRSCompiledFile::CloseFolder() {
    if (outermost && !outermost->CloseFolder())
        outermost.reset();
}

bool VRSCompiledFile::EnumFirst(void* key, uint32_t keyLength) {
    return outermost && outermost->EnumFirst(key, keyLength);
}

bool VRSCompiledFile::EnumNext(void* key, uint32_t keyLength) {
    return outermost && outermost->EnumNext(key, keyLength);
}

uint32_t VRSCompiledFile::GetDataLength() { return outermost ? outermost->GetDataLength() : 0; }

uint32_t VRSCompiledFile::GetDataRemaining() { return outermost ? outermost->GetDataRemaining() : 0; }

bool VRSCompiledFile::Seek(int32_t offset, int origin) {
    if (!outermost)
        throw VRSFileCorruptFileException();
    return outermost->Seek(offset, origin);
}
