#pragma once
// FlicWriter: the bytes of an FLI or FLC animation, field by field: the
// 128-byte header, frames of chunks, and the ring frame at the end. The
// chunk bodies come from FlicChunk's encoders or byte by byte, so that
// damage tests can write any value; the offsets of the fields are given out.
#include <cstdint>
#include <vector>

// One chunk body, built of bytes and little-endian words.
class FlicBody {
public:
    FlicBody& Byte(uint8_t value);
    FlicBody& Word(uint16_t value);
    FlicBody& Bytes(const std::vector<uint8_t>& values);

    const std::vector<uint8_t>& Data() const { return data; }

private:
    std::vector<uint8_t> data;
};

struct FlicColour {
    uint8_t red, green, blue;
};

struct FlicPalettePacket {
    uint8_t skip;
    std::vector<FlicColour> colours; // 256 are stored with a count of 0
};

class FlicFrame {
public:
    FlicFrame& Chunk(uint16_t type, const std::vector<uint8_t>& body);
    // Stores this size instead of the chunk's own.
    FlicFrame& ChunkWithSize(uint16_t type, const std::vector<uint8_t>& body, uint32_t size);
    FlicFrame& Palette(uint16_t type, const std::vector<FlicPalettePacket>& packets);
    FlicFrame& Black();
    // Whole rows of pixels, top row first.
    FlicFrame& Copy(const std::vector<uint8_t>& pixels);
    FlicFrame& ByteRun(const std::vector<uint8_t>& pixels, int32_t width);
    // The rows that changed from `before` to `after`, as word deltas (FLC).
    FlicFrame& WordDelta(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int32_t width);
    // Stores this count instead of the number of chunks.
    FlicFrame& ChunkCount(uint16_t count);

    std::vector<uint8_t> Build() const;

private:
    std::vector<uint8_t> chunks;
    uint16_t chunkCount = 0;
    bool countSet = false;
    uint16_t storedCount = 0;
};

class FlicWriter {
public:
    FlicWriter(bool flc, uint16_t width, uint16_t height);

    FlicWriter& Speed(uint32_t speed);
    // The count stored in the header; by default the frames but the ring frame.
    FlicWriter& FrameCount(uint16_t count);
    FlicFrame& Frame();
    // The extra last frame that turns the last picture back into the first.
    FlicFrame& RingFrame();

    std::vector<uint8_t> Build() const;
    // Where frame i begins in what Build gives.
    size_t FrameOffset(size_t i) const;

    static constexpr size_t MagicField = 4, FramesField = 6, WidthField = 8, HeightField = 10, DepthField = 12,
                            FlagsField = 14, SpeedField = 16, FirstFrameField = 80, SecondFrameField = 84;

private:
    bool flc;
    uint16_t width, height;
    uint32_t speed = 5;
    bool countSet = false;
    uint16_t storedCount = 0;
    bool ring = false;
    std::vector<FlicFrame> frames;
};
