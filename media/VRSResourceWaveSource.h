#pragma once
#include <cstdint>
#include <vector>

#include "media/VRSWaveSource.h"

class VRSResourceBlocks;

// The RIFF WAVE data of a resource, lent block by block from the resource
// manager's cache. Open reads the header, which must lie within the
// resource's first 512 bytes: the format chunk and the header of the data
// chunk. The player gets eight buffers of one second each.
class VRSResourceWaveSource : public VRSWaveSource {
public:
    static constexpr uint32_t HeaderWindow = 512;
    static constexpr int32_t BufferCount = 8;
    // A PCM format chunk has 16 bytes; the format kept always has the extra
    // size field after them.
    static constexpr uint32_t MinimumFormatSize = 18;

    // The manager outlives the source.
    VRSResourceWaveSource(VRSResourceBlocks& blocks, uint32_t resource);
    ~VRSResourceWaveSource() override;

    bool Open() override;
    void Close() override;
    void GetBuffering(int32_t& count, uint32_t& size) override;
    const tWAVEFORMATEX* GetFormat() override;
    uint32_t GetDataLength() override { return dataLength; }
    uint32_t LockData(uint32_t position, const uint8_t*& data, uint32_t& length) override;
    void UnlockData(uint32_t handle) override;
    VRSWaveSource* Clone() const override;

private:
    // Walks the chunks of the header bytes; true with a usable format and
    // the data chunk.
    bool ReadHeader(const uint8_t* bytes, uint32_t size, uint32_t resourceSize);
    bool TakeFormat(const uint8_t* chunk, uint32_t chunkSize);

    VRSResourceBlocks& blocks;
    uint32_t resource;
    // Empty while there is none.
    std::vector<uint8_t> format;
    uint32_t dataLength = 0;
    uint32_t dataOffset = 0;
};
