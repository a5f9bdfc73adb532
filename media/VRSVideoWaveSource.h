#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "media/VRSWaveSource.h"

class KTAVI;

// The sound track of an open AVI file as PCM for the wave player: a pool of
// buffers of one video frame's sound each, filled from the file on each
// loan. The buffers are the player's until it hands them back, so a source
// that goes away first tells the sound manager, which stops playing it.
class VRSVideoWaveSource : public VRSWaveSource {
public:
    // The most the buffers may hold together, in seconds of sound and in
    // bytes: how many there are and how large comes from the file.
    static constexpr uint32_t MostBufferedSeconds = 8;
    static constexpr uint64_t MostBufferedBytes = 32 << 20;

    // The AVI is open, has a sound track and outlives the source.
    explicit VRSVideoWaveSource(KTAVI& avi);
    ~VRSVideoWaveSource() override;

    // False when the buffers would hold more than the most they may.
    bool Open() override;
    void Close() override;
    // The stream's initial frames, else one buffer a video frame for a
    // second (for a file without video, a buffer for each fifteenth of a
    // second); each of the sound's bytes a second divided by that rate plus
    // one block. Both 0 when that is more than the buffers may hold.
    void GetBuffering(int32_t& count, uint32_t& size) override;
    const tWAVEFORMATEX* GetFormat() override;
    uint32_t GetDataLength() override { return dataLength; }
    // Fills the first free buffer with up to `length` bytes, at most a
    // buffer, from the position; the handle is the buffer's index.
    uint32_t LockData(uint32_t position, const uint8_t*& data, uint32_t& length) override;
    void UnlockData(uint32_t handle) override;
    VRSWaveSource* Clone() const override;

private:
    struct Buffer {
        std::unique_ptr<uint8_t[]> data;
        uint32_t used = 0; // 0: free
    };

    KTAVI& avi;
    bool open = false;
    uint32_t dataLength = 0;
    uint32_t bufferSize = 0;
    std::vector<Buffer> buffers;
};
