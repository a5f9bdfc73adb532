#pragma once
// SequenceWriter: the bytes of an image sequence ("VRSI"), field by field:
// the header chunk with its DIB header and colour table, the frame index,
// and the frames with their raw ("BMP ") and run-coded ("BMPC") chunks.
// SequenceRuns writes the runs of a coded chunk. Offsets of the fields are
// given out so that damage tests can change them.
#include <cstdint>
#include <vector>

#include <windows.h>

// The runs of one "BMPC" chunk.
class SequenceRuns {
public:
    // 8, 16 and 32 bits: count pixels of one palette value (n = 1).
    SequenceRuns& Fill(uint16_t count, const std::vector<uint8_t>& value);
    // Literal pixel values (n = 0), pixel size bytes each.
    SequenceRuns& Literal(uint16_t count, const std::vector<uint8_t>& pixels);
    // A local palette of n >= 2 values and k-bit indices into it.
    SequenceRuns& Indexed(const std::vector<std::vector<uint8_t>>& palette, const std::vector<uint32_t>& indices);
    // 24 bits: count pixels of one colour (type 1), or literal colours.
    SequenceRuns& Fill24(uint16_t count, uint32_t colour);
    SequenceRuns& Literal24(uint16_t count, const std::vector<uint32_t>& colours, uint8_t type = 0);
    SequenceRuns& Bytes(const std::vector<uint8_t>& bytes);

    const std::vector<uint8_t>& Data() const { return data; }

private:
    std::vector<uint8_t> data;
};

class SequenceFrame {
public:
    // x0, y0, x1, y1 in frame coordinates, right and bottom exclusive.
    struct Rect {
        int16_t x0, y0, x1, y1;
    };

    explicit SequenceFrame(int32_t time) : time(time) {}
    SequenceFrame& Raw(Rect rect, const std::vector<uint8_t>& rows);
    SequenceFrame& Coded(Rect rect, const SequenceRuns& runs);
    SequenceFrame& Chunk(const char* tag, const std::vector<uint8_t>& body);
    // Stores this count instead of the number of chunks.
    SequenceFrame& SubChunkCount(int32_t count);

    std::vector<uint8_t> Build() const;

private:
    int32_t time;
    int32_t chunkCount = 0;
    bool countSet = false;
    int32_t storedCount = 0;
    std::vector<uint8_t> chunks;
};

class SequenceWriter {
public:
    SequenceWriter(int32_t width, int32_t height, int depth);

    SequenceWriter& Colours(std::vector<RGBQUAD> colours);
    SequenceWriter& ColoursUsed(uint32_t count);
    SequenceWriter& FrameDuration(int32_t microseconds);
    // Extra bytes at the end of the header chunk, which readers skip.
    SequenceWriter& HeaderPadding(uint32_t bytes);
    SequenceFrame& Frame(int32_t time = -1);

    std::vector<uint8_t> Build() const;

    // Where fields lie in what Build gives.
    static constexpr size_t HeaderSizeField = 12, FrameCountField = 16, WidthField = 28, HeightField = 32,
                            DepthField = 38, ColoursUsedField = 56;
    size_t IndexChunkOffset() const;
    size_t FrameDataBase() const { return IndexChunkOffset() + 8 + 4 * (frames.size() + 1); }

private:
    BITMAPINFOHEADER header = {};
    std::vector<RGBQUAD> colours;
    int32_t duration = 66666;
    uint32_t padding = 0;
    std::vector<SequenceFrame> frames;
};
