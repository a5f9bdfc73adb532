#pragma once
#include <cstdint>

struct tWAVEFORMATEX;

// PCM audio that the wave player streams: a WAVE resource or the sound track
// of a video. The player opens the source, sizes its ring of buffers by the
// source's buffering, and borrows the bytes of each buffer by position
// (LockData), handing them back (UnlockData) once the device has played them;
// nothing is copied on the way.
class VRSWaveSource {
public:
    // What LockData answers when it can lend nothing.
    static constexpr uint32_t NoData = 0xFFFFFFFF;

    virtual ~VRSWaveSource() = default;

    // Prepares the format and the data; false when the source cannot play.
    virtual bool Open() = 0;
    // Lets go of what Open made.
    virtual void Close() = 0;
    // How many buffers the player's ring holds, and of how many bytes.
    virtual void GetBuffering(int32_t& count, uint32_t& size) = 0;
    // The format of the data while open; null before.
    virtual const tWAVEFORMATEX* GetFormat() = 0;
    // Bytes of audio data.
    virtual uint32_t GetDataLength() = 0;
    // Lends bytes of the data from `position`: at most `length` of them, and
    // `length` becomes how many were lent. The handle names the loan for
    // UnlockData; NoData when nothing could be lent.
    virtual uint32_t LockData(uint32_t position, const uint8_t*& data, uint32_t& length) = 0;
    virtual void UnlockData(uint32_t handle) = 0;
    // A new, unopened source over the same data; owned by the caller.
    virtual VRSWaveSource* Clone() const = 0;
};
