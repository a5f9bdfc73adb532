#include "media/VRSResourceWaveSource.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstring>

#include "foundation/KTLittleEndian.h"
#include "vrsfile/VRSResourceBlocks.h"

namespace {

constexpr uint32_t RiffHeaderSize = 12;
constexpr uint32_t ChunkHeaderSize = 8;

bool HasTag(const uint8_t* bytes, const char* tag) { return std::memcmp(bytes, tag, 4) == 0; }

} // namespace

VRSResourceWaveSource::VRSResourceWaveSource(VRSResourceBlocks& blocks, uint32_t resource)
    : blocks(blocks), resource(resource) {}

VRSResourceWaveSource::~VRSResourceWaveSource() = default;

bool VRSResourceWaveSource::Open() {
    Close();
    const uint32_t resourceSize = blocks.GetResourceSize(resource);
    // A resource shorter than the window is read whole: no block may run past it.
    const uint32_t window = std::min(HeaderWindow, resourceSize);
    if (window < RiffHeaderSize)
        return false;
    const VRSLockedResourceBlock header(blocks, resource, 0, window);
    if (!header.Data() || !ReadHeader(header.Data(), window, resourceSize)) {
        Close();
        return false;
    }
    return true;
}

bool VRSResourceWaveSource::ReadHeader(const uint8_t* bytes, uint32_t size, uint32_t resourceSize) {
    if (!HasTag(bytes, "RIFF") || !HasTag(bytes + 8, "WAVE"))
        return false;
    const uint32_t riffSize = LoadLittleEndian32(bytes + 4);
    if (resourceSize < riffSize)
        return false;
    // Positions and sizes in 64 bits: a chunk size near 4 GB must not wrap
    // back into the window.
    uint64_t position = RiffHeaderSize;
    while (position + ChunkHeaderSize <= size) {
        const uint8_t* chunk = bytes + position;
        const uint32_t chunkSize = LoadLittleEndian32(chunk + 4);
        const uint64_t body = position + ChunkHeaderSize;
        if (HasTag(chunk, "fmt ")) {
            if (body + chunkSize > size || !TakeFormat(bytes + body, chunkSize))
                return false;
        } else if (HasTag(chunk, "data")) {
            if (format.empty() || riffSize < chunkSize || body > resourceSize)
                return false;
            dataOffset = uint32_t(body);
            // Never more than the resource holds after the chunk's header.
            dataLength = std::min(chunkSize, resourceSize - dataOffset);
            return true;
        }
        // RIFF pads a chunk of odd size to an even one.
        position = body + chunkSize + chunkSize % 2;
    }
    return false;
}

// A format whose channels, rate, block alignment or byte rate is 0 would give
// empty buffers, endless plays and divisions by zero: it is refused.
bool VRSResourceWaveSource::TakeFormat(const uint8_t* chunk, uint32_t chunkSize) {
    if (chunkSize < 16)
        return false;
    format.assign(std::max(chunkSize, MinimumFormatSize), 0);
    std::memcpy(format.data(), chunk, chunkSize);
    auto* wave = reinterpret_cast<WAVEFORMATEX*>(format.data());
    if (wave->wFormatTag == WAVE_FORMAT_PCM)
        wave->cbSize = 0;
    if (wave->nChannels == 0 || wave->nSamplesPerSec == 0 || wave->nBlockAlign == 0 || wave->nAvgBytesPerSec == 0) {
        format.clear();
        return false;
    }
    return true;
}

void VRSResourceWaveSource::Close() {
    format.clear();
    dataLength = 0;
    dataOffset = 0;
}

void VRSResourceWaveSource::GetBuffering(int32_t& count, uint32_t& size) {
    const WAVEFORMATEX* wave = GetFormat();
    count = BufferCount;
    size = wave ? wave->nAvgBytesPerSec : 0;
}

const tWAVEFORMATEX* VRSResourceWaveSource::GetFormat() {
    return format.empty() ? nullptr : reinterpret_cast<const WAVEFORMATEX*>(format.data());
}

// The block asked for never runs past the data, so that the manager can load
// it; the length lent is what the block holds from the position.
uint32_t VRSResourceWaveSource::LockData(uint32_t position, const uint8_t*& data, uint32_t& length) {
    data = nullptr;
    if (position >= dataLength || length == 0)
        return NoData;
    const uint32_t wanted = std::min(length, dataLength - position);
    const uint32_t offset = dataOffset + position;
    const uint32_t block = blocks.AddBlock(resource, 0, 0, offset, wanted, false, false);
    if (block == 0 || !blocks.LockBlock(block))
        return NoData;
    const uint8_t* blockData = nullptr;
    uint32_t blockSize = 0, blockOffset = 0;
    if (!blocks.GetBlockData(block, blockData, blockSize, blockOffset) || !blockData || offset < blockOffset ||
        offset - blockOffset >= blockSize) {
        blocks.UnlockBlock(block);
        return NoData;
    }
    data = blockData + (offset - blockOffset);
    length = std::min(wanted, blockSize - (offset - blockOffset));
    return block;
}

void VRSResourceWaveSource::UnlockData(uint32_t handle) {
    if (handle != NoData)
        blocks.UnlockBlock(handle);
}

VRSWaveSource* VRSResourceWaveSource::Clone() const { return new VRSResourceWaveSource(blocks, resource); }
