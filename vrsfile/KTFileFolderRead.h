#pragma once
#include <algorithm>
#include <cstdint>

#include "foundation/VRSFileException.h"
#include "vrsfile/KTFileFolder.h"

// The folder a container reads. Its body is a sequence of entries, each a
// u32 word (bit 31 data block, bit 30 keyless, bits 0 to 29 payload length)
// and a payload. Searches for children only move forward while the folder is
// open; enumeration and data reading keep places of their own. No read ever
// goes past the body's length, nor past the end of the file: the search, the
// enumeration and the walk to the data go by the stored lengths, and what
// they read where the file ends comes back short. The container keeps its
// folder objects for reuse: Open makes one a newly opened folder.
class KTFileFolderRead final : public KTFileFolder {
public:
    KTFileFolderRead() = default;

    // The folder of that body in source; search and enumeration stand at its
    // first entry and no data is open.
    void Open(KTFileStream& source, const Body& body);

    void CloseData() override;
    // Every field of a record is read here, so the read of bytes that the
    // cache's window holds is kept inline and short; the rest of the work is
    // out of line.
    uint32_t Read(void* buffer, uint32_t count) override {
        if (dataOpen && count <= dataLength - dataPosition &&
            CopyFromWindowAt(dataStart + dataPosition, buffer, count)) {
            dataPosition += count;
            return count;
        }
        return ReadOutOfLine(buffer, count);
    }
    bool EnumFirst(void* key, uint32_t keyLength) override;
    bool EnumNext(void* key, uint32_t keyLength) override;
    uint32_t GetDataLength() override { return dataLength; }
    // Only what the file holds of the rest of the data: the most a reader
    // may allocate for what it reads next.
    uint32_t GetDataRemaining() override { return dataPosition < dataHeld ? dataHeld - dataPosition : 0; }
    bool Seek(int32_t offset, int origin) override;

    // The first word of the body, as the file holds it, read by the opener
    // with the bytes before it: the search, the enumeration and the walk to
    // the data take it from here. Open forgets it.
    void KnowFirstWord(uint32_t word) {
        firstWord = word;
        firstWordKnown = true;
    }
    // Finds this folder's first data block and makes it the data to read.
    void OpenData();
    // Searches on from the scan position for the next entry that matches the
    // key (key length 0: the next keyed or keyless entry) and moves the
    // search past it. True with the child's body in Source().
    bool FindChild(const void* key, uint32_t keyLength, Body& child);

    static constexpr uint32_t DataBlockBit = 0x80000000;
    static constexpr uint32_t KeylessBit = 0x40000000;
    static constexpr uint32_t PayloadMask = 0x3FFFFFFF;

private:
    // Every read the inline path does not serve: no data open, the data's
    // end, bytes the window does not hold and reads straight from the file.
    uint32_t ReadOutOfLine(void* buffer, uint32_t count);
    bool ReadWord(uint32_t at, uint32_t& word);
    bool ReadKey(uint32_t at, const void* key, uint32_t keyLength, bool& matches);

    uint32_t bodyLength = 0;
    bool firstWordKnown = false;
    uint32_t firstWord = 0;
    uint32_t scanPosition = 0;
    bool dataOpen = false;
    uint32_t dataStart = 0; // body offset of the data block's first byte
    uint32_t dataLength = 0;
    uint32_t dataHeld = 0; // bytes of the data block that the file holds
    uint32_t dataPosition = 0;
    bool enumerating = false;
    uint32_t enumPosition = 0;
};
