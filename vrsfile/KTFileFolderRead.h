#pragma once
#include <cstdint>
#include <memory>

#include "vrsfile/KTFileFolder.h"

// The folder a container reads. Its body is a sequence of entries, each a
// u32 word (bit 31 data block, bit 30 keyless, bits 0 to 29 payload length)
// and a payload. Searches for children only move forward while the folder is
// open; enumeration and data reading keep streams of their own. No read ever
// goes past the body's length.
class KTFileFolderRead : public KTFileFolder {
public:
    KTFileFolderRead(std::unique_ptr<KTFileStream> baseStream, uint32_t bodyLength);
    ~KTFileFolderRead() override;

    void CloseData() override;
    uint32_t Read(void* buffer, uint32_t count) override;
    bool EnumFirst(void* key, uint32_t keyLength) override;
    bool EnumNext(void* key, uint32_t keyLength) override;
    void OpenFolder(const void* key, uint32_t keyLength, bool inMemory, bool openData) override;
    bool CloseFolder() override;
    uint32_t GetDataLength() override;
    uint32_t GetDataRemaining() override;
    bool Seek(int32_t offset, int origin) override;

    // Finds this folder's first data block and makes it the data to read.
    void OpenData();

    static constexpr uint32_t DataBlockBit = 0x80000000;
    static constexpr uint32_t KeylessBit = 0x40000000;
    static constexpr uint32_t PayloadMask = 0x3FFFFFFF;

private:
    std::unique_ptr<KTFileStream> FindChild(const void* key, uint32_t keyLength, bool inMemory,
                                            uint32_t& childLength);
    std::unique_ptr<KTFileStream> ChildStream(bool inMemory, uint32_t length);
    bool ReadWord(KTFileStream& stream, uint32_t position, uint32_t& word);
    static bool ReadKey(KTFileStream& stream, const void* key, uint32_t keyLength, bool& matches);

    std::unique_ptr<KTFolder> openChild;
    uint32_t bodyLength;
    uint32_t scanPosition = 0;
    std::unique_ptr<KTFileStream> dataStream;
    uint32_t dataLength = 0;
    uint32_t dataPosition = 0;
    std::unique_ptr<KTFileStream> enumStream;
    uint32_t enumPosition = 0;
};
