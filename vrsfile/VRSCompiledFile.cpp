#include "vrsfile/VRSCompiledFile.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "foundation/KTLittleEndian.h"
#include "vrsfile/KTFileFolderRead.h"
#include "vrsfile/KTMemoryFileStream.h"

namespace {

constexpr uint32_t EmptySlot = 0xFFFFFFFF;
constexpr uint32_t HeaderSize = 8;
// Top-level keys up to this length are read with their entry's length in
// one read from a buffer on the stack; the format's keys are 4 or 8 bytes.
constexpr uint32_t ShortKey = 16;
// A top-level entry's length field, and an entry word of a body.
constexpr uint32_t LengthSize = 4;
constexpr uint32_t WordSize = 4;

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
    cache = std::make_unique<KTMemoryFileStream>();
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
    while (openFolders > 0)
        CloseFolder();
    folders.clear();
    cache.reset();
    baseStream.reset();
    file->Close();
    file.reset();
    table.clear();
    open = false;
}

KTFileFolderRead& VRSCompiledFile::Innermost() { return *folders[openFolders - 1]; }

void VRSCompiledFile::ReadExact(void* buffer, uint32_t count) {
    if (VRSCompiledFile::Read(buffer, count) != count)
        throw VRSFileIncompleteReadException();
}

uint32_t VRSCompiledFile::Read(void* buffer, uint32_t count) {
    if (openFolders == 0)
        throw VRSFileIncompleteReadException();
    return Innermost().Read(buffer, count);
}

void VRSCompiledFile::OpenFolder(const void* key, uint32_t keyLength, bool create, bool inMemory,
                                 bool openData) {
    if (openFolders > 0)
        OpenChildFolder(key, keyLength, inMemory, openData);
    else
        OpenTopLevelFolder(key, keyLength, inMemory, openData);
}

// The key's first u32 is the slot index, so a top-level key is at least 4
// bytes. A length field or key cut by the end of the file, or a length
// shorter than the key, is a short top-level entry. A body that runs past the
// end of the file opens with its stored length: the publication plays what a
// file cut short still holds, and reads stop where it ends.
void VRSCompiledFile::OpenTopLevelFolder(const void* key, uint32_t keyLength, bool inMemory,
                                         bool openData) {
    if (keyLength < 4)
        throw VRSFileFolderNotFoundException();
    const uint32_t index = LoadLittleEndian32(static_cast<const uint8_t*>(key));
    if (index >= table.size() || table[index] == EmptySlot)
        throw VRSFileFolderNotFoundException();
    const uint64_t entry = HeaderSize + 4 * uint64_t(table.size()) + table[index];
    if (entry + LengthSize + keyLength > fileSize)
        throw VRSFileFolderNotFoundException();
    // L, the key and, where the file holds it, the body's first word in one
    // read: opening the folder reads that word next, and a folder opened from
    // the file would pay a platform read for it alone.
    const uint32_t headLength = LengthSize + keyLength;
    const uint32_t wanted = headLength + (entry + headLength + WordSize <= fileSize ? WordSize : 0);
    uint8_t shortStored[LengthSize + ShortKey + WordSize];
    std::unique_ptr<uint8_t[]> longStored;
    uint8_t* stored = shortStored;
    if (keyLength > ShortKey) {
        longStored.reset(new uint8_t[size_t(wanted)]);
        stored = longStored.get();
    }
    KTFileStream stream(*baseStream);
    uint32_t got = 0;
    bool read = stream.Seek(int64_t(entry), KTFile::SeekStart) && stream.Read(stored, wanted, got);
    // A read that fails on the word alone must not lose the folder: it opens
    // as it did when the word had a read of its own, which then fails.
    if (!read && wanted > headLength)
        read = stream.Seek(int64_t(entry), KTFile::SeekStart) && stream.Read(stored, headLength, got);
    if (!read || got < headLength)
        throw VRSFileFolderNotFoundException();
    const uint32_t length = LoadLittleEndian32(stored);
    if (length < keyLength || std::memcmp(stored + LengthSize, key, keyLength) != 0)
        throw VRSFileFolderNotFoundException();
    KTFileFolder::Body body;
    body.start = uint32_t(entry + headLength);
    body.length = length - keyLength;
    body.held = uint32_t(std::min<uint64_t>(body.length, fileSize - body.start));
    // A body shorter than a word has no first word. ReadWord finds that too;
    // this second guard keeps the bytes after such a body from ever being
    // handed over as its word.
    std::optional<uint32_t> firstWord;
    if (got == headLength + WordSize && body.length >= WordSize)
        firstWord = LoadLittleEndian32(stored + headLength);
    PushFolder(*baseStream, body, inMemory, openData, firstWord);
}

void VRSCompiledFile::OpenChildFolder(const void* key, uint32_t keyLength, bool inMemory, bool openData) {
    KTFileFolderRead& parent = Innermost();
    KTFileFolder::Body body;
    if (!parent.FindChild(key, keyLength, body))
        throw VRSFileFolderNotFoundException();
    PushFolder(parent.Source(), body, inMemory, openData);
}

// A folder opened in memory puts the cache under itself unless a folder
// around it already did; the folders inside read through the same cache.
void VRSCompiledFile::PushFolder(KTFileStream& source, const KTFileFolder::Body& body, bool inMemory,
                                 bool openData, std::optional<uint32_t> firstWord) {
    if (openFolders == folders.size())
        folders.push_back(std::make_unique<KTFileFolderRead>());
    KTFileFolderRead& folder = *folders[openFolders];
    if (inMemory && !source.IsMemoryStream()) {
        KTFileStream rangeStart(source);
        if (!rangeStart.Seek(body.start, KTFile::SeekStart))
            throw VRSFileErrorException();
        cache->Cover(rangeStart, body.held);
        KTFileFolder::Body cached = body;
        cached.start = 0;
        folder.Open(*cache, cached);
    } else {
        folder.Open(source, body);
    }
    if (firstWord)
        folder.KnowFirstWord(*firstWord);
    if (openData)
        folder.OpenData();
    ++openFolders;
}

void VRSCompiledFile::CloseFolder() {
    if (openFolders > 0)
        --openFolders;
}

bool VRSCompiledFile::EnumFirst(void* key, uint32_t keyLength) {
    return openFolders > 0 && Innermost().EnumFirst(key, keyLength);
}

bool VRSCompiledFile::EnumNext(void* key, uint32_t keyLength) {
    return openFolders > 0 && Innermost().EnumNext(key, keyLength);
}

uint32_t VRSCompiledFile::GetDataLength() { return openFolders > 0 ? Innermost().GetDataLength() : 0; }

uint32_t VRSCompiledFile::GetDataRemaining() { return openFolders > 0 ? Innermost().GetDataRemaining() : 0; }

bool VRSCompiledFile::Seek(int32_t offset, int origin) {
    if (openFolders == 0)
        throw VRSFileCorruptFileException();
    return Innermost().Seek(offset, origin);
}
