#pragma once
#include <cstdint>

#include "graphics/VRSDib.h"
#include "media/KTVideoStream.h"

// FLI and FLC animations held whole in memory (by the caller, who keeps the
// bytes alive), decoded one frame at a time into one bottom-up 8-bit DIB.
// Frames are changes to the frame before, so going back means starting again
// at the first frame, or going on through the ring frame (the file's extra
// last frame, which turns the last picture back into the first).
//
// Every count, size and offset comes from the file: reads stop at the end
// of the chunk they are in, and writes at the edges of the picture and of
// the palette, so that a damaged file gives a failed open or a picture.
class KTFlic : public KTVideoStream {
public:
    static constexpr uint16_t FliMagic = 0xAF11;
    static constexpr uint16_t FlcMagic = 0xAF12;
    static constexpr uint16_t FrameType = 0xF1FA;
    static constexpr uint32_t FileHeaderSize = 128;
    static constexpr uint32_t FrameHeaderSize = 16;
    static constexpr uint32_t ChunkHeaderSize = 6;

    // The chunk types decoded; others are skipped.
    enum ChunkType : uint16_t {
        WordDelta = 7,
        Colour256 = 4,
        Colour64 = 11,
        ByteDelta = 12,
        Black = 13,
        ByteRun = 15,
        Copy = 16,
    };

    KTFlic() = default;
    ~KTFlic() override = default;

    void Close() override;
    bool HasVideo() const override { return true; }
    bool HasAudio() const override { return false; }
    void GetTiming(int32_t& frameCount, int32_t& microsecondsPerFrame) const override;
    const BITMAPINFO* GetFormat() const override;
    // Moves to the frame: forward, through the ring frame when it is nearer,
    // or from the first frame. False outside [0, frame count) or when a
    // frame on the way cannot be decoded. No frame has a time of its own.
    bool GetFrame(int32_t index, int32_t& milliseconds) override;
    const VRSDib* GetDIB() const override { return &frame; }
    // Reads the header, makes the frame DIB and decodes frame 0; false, with
    // nothing kept, when the file is not an 8-bit FLI or FLC or its first
    // frame cannot be decoded.
    virtual bool Open(const uint8_t* bytes, uint32_t size);

private:
    bool ReadHeader();
    // Decodes the frame at the read position and moves past it.
    bool DecodeNextFrame();
    void DecodeChunk(uint16_t type, const uint8_t* body, const uint8_t* end);
    void DecodePalette(const uint8_t* body, const uint8_t* end, int shift);
    void DecodeByteRun(const uint8_t* body, const uint8_t* end);
    void DecodeByteDelta(const uint8_t* body, const uint8_t* end);
    void DecodeWordDelta(const uint8_t* body, const uint8_t* end);
    void DecodeCopy(const uint8_t* body, const uint8_t* end);

    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    uint32_t position = 0;
    VRSDib frame;
    int32_t frameCount = 0;
    int32_t microsecondsPerFrame = 0;
    uint32_t firstFrame = 0;
    uint32_t loopFrame = 0;
    int32_t currentFrame = -1;
    RGBQUAD palette[256] = {};
};
