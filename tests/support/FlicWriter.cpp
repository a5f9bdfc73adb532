/*
 * Builds an FLI or FLC animation in memory, with sizes and counts worked out from what was added
 * unless a test has set its own. A frame gathers encoded chunks and the writer gathers frames;
 * nothing is put together until Build. Pictures pass through the row encoders, then through Chunk
 * into ChunkWithSize, which puts the size and type in front of the body. The writer's Build lays
 * down the header, appends the built frames and fills in the file size last.
 */
#include "tests/support/FlicWriter.h"

#include <algorithm>

#include "tests/support/ByteEdits.h"

namespace {

constexpr uint16_t FliMagic = 0xAF11, FlcMagic = 0xAF12, FrameType = 0xF1FA;
constexpr uint16_t BlackChunk = 13, ByteRunChunk = 15, CopyChunk = 16, WordDeltaChunk = 7;

// Runs of one row: repeats of three or more, literals between them.
void EncodeRunRow(std::vector<uint8_t>& out, const uint8_t* row, int32_t width) {
    out.push_back(0); // packet count, which readers skip
    for (int32_t x = 0; x < width;) {
        int32_t same = 1;
        while (x + same < width && same < 127 && row[x + same] == row[x])
            ++same;
        // A positive count repeats one byte, a negative one introduces that many literal bytes:
        // the row 5 5 5 5 7 8 becomes 4, 5, then 0xFE, 7, 8.
        if (same >= 3) {
            out.push_back(uint8_t(same));
            out.push_back(row[x]);
            x += same;
            continue;
        }
        int32_t literal = 0;
        // The literal run stops just before three equal pixels, which are shorter as a repeat. A
        // mere pair stays inside, so 1 2 2 3 is one run of four. The limit of 127 keeps the
        // negated count within a signed byte.
        while (x + literal < width && literal < 127 &&
               !(x + literal + 2 < width && row[x + literal] == row[x + literal + 1] &&
                 row[x + literal] == row[x + literal + 2]))
            ++literal;
        literal = std::max(literal, 1);
        out.push_back(uint8_t(-literal));
        out.insert(out.end(), row + x, row + x + literal);
        x += literal;
    }
}

// Packets of one changed row, in words: skips over equal pairs, literal
// words where they differ. A last odd pixel is given apart.
void EncodeWordRow(std::vector<uint8_t>& out, const uint8_t* before, const uint8_t* after, int32_t width) {
    std::vector<uint8_t> packets;
    uint16_t count = 0;
    const int32_t words = width / 2;
    for (int32_t w = 0; w < words;) {
        int32_t skip = 0;
        // The limit of 127 words keeps the doubled skip within a byte, at 254. A longer equal
        // stretch gives a packet with no literal words, and the next packet goes on skipping from
        // there.
        while (w < words && skip < 127 && before[2 * w] == after[2 * w] && before[2 * w + 1] == after[2 * w + 1])
            ++w, ++skip;
        if (w == words)
            break;
        int32_t literal = 0;
        while (w + literal < words && literal < 127 &&
               (before[2 * (w + literal)] != after[2 * (w + literal)] ||
                before[2 * (w + literal) + 1] != after[2 * (w + literal) + 1]))
            ++literal;
        // The skip is stored in pixels, the literal count in words, and here a positive count
        // means literals. From 1 1 2 2 3 3 to 1 1 9 2 3 3 the packet is 2, 1, 9, 2; the equal pair
        // at the end needs none.
        packets.push_back(uint8_t(2 * skip));
        packets.push_back(uint8_t(literal));
        packets.insert(packets.end(), after + 2 * w, after + 2 * (w + literal));
        w += literal;
        ++count;
    }
    // This word has to precede the packet count, and its high bit tells the two apart. It is
    // written for a changed row of odd width even if the last pixel stayed the same.
    if (width % 2)
        Append16(out, uint16_t(0x8000 | after[width - 1]));
    Append16(out, count);
    out.insert(out.end(), packets.begin(), packets.end());
}

} // namespace

FlicBody& FlicBody::Byte(uint8_t value) {
    data.push_back(value);
    return *this;
}

FlicBody& FlicBody::Word(uint16_t value) {
    Append16(data, value);
    return *this;
}

FlicBody& FlicBody::Bytes(const std::vector<uint8_t>& values) {
    data.insert(data.end(), values.begin(), values.end());
    return *this;
}

FlicFrame& FlicFrame::Chunk(uint16_t type, const std::vector<uint8_t>& body) {
    return ChunkWithSize(type, body, uint32_t(6 + body.size()));
}

FlicFrame& FlicFrame::ChunkWithSize(uint16_t type, const std::vector<uint8_t>& body, uint32_t size) {
    Append32(chunks, size);
    Append16(chunks, type);
    chunks.insert(chunks.end(), body.begin(), body.end());
    ++chunkCount;
    return *this;
}

FlicFrame& FlicFrame::Palette(uint16_t type, const std::vector<FlicPalettePacket>& packets) {
    FlicBody body;
    body.Word(uint16_t(packets.size()));
    for (const FlicPalettePacket& packet : packets) {
        body.Byte(packet.skip).Byte(uint8_t(packet.colours.size()));
        for (const FlicColour& colour : packet.colours)
            body.Byte(colour.red).Byte(colour.green).Byte(colour.blue);
    }
    return Chunk(type, body.Data());
}

FlicFrame& FlicFrame::Black() { return Chunk(BlackChunk, {}); }

FlicFrame& FlicFrame::Copy(const std::vector<uint8_t>& pixels) { return Chunk(CopyChunk, pixels); }

FlicFrame& FlicFrame::ByteRun(const std::vector<uint8_t>& pixels, int32_t width) {
    std::vector<uint8_t> body;
    // Pixels left over after the last whole row are not encoded. The width must be positive, as 0
    // would keep the loop on the same row.
    for (size_t row = 0; row + size_t(width) <= pixels.size(); row += size_t(width))
        EncodeRunRow(body, pixels.data() + row, width);
    return Chunk(ByteRunChunk, body);
}

// Rows are compared at the same positions in both pictures, so `before` must be at least as long
// as `after`.
FlicFrame& FlicFrame::WordDelta(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int32_t width) {
    std::vector<uint8_t> lines;
    uint16_t changed = 0;
    int32_t skipped = 0;
    for (size_t row = 0; row + size_t(width) <= after.size(); row += size_t(width)) {
        if (std::equal(after.begin() + row, after.begin() + row + width, before.begin() + row)) {
            ++skipped;
            continue;
        }
        // Equal rows become one negative word ahead of the next changed row: three of them give
        // 0xFFFD. Those at the bottom are left out, as no changed row follows them.
        if (skipped)
            Append16(lines, uint16_t(-skipped));
        skipped = 0;
        EncodeWordRow(lines, before.data() + row, after.data() + row, width);
        ++changed;
    }
    // The count of changed rows stands first but is known only after the loop, so the lines are
    // gathered apart. Skipped rows are not in it.
    std::vector<uint8_t> body;
    Append16(body, changed);
    body.insert(body.end(), lines.begin(), lines.end());
    return Chunk(WordDeltaChunk, body);
}

FlicFrame& FlicFrame::ChunkCount(uint16_t count) {
    countSet = true;
    storedCount = count;
    return *this;
}

std::vector<uint8_t> FlicFrame::Build() const {
    std::vector<uint8_t> bytes;
    // The size includes the 16-byte frame header, of which the fields fill 8 bytes and the resize
    // below zeroes the rest.
    Append32(bytes, uint32_t(16 + chunks.size()));
    Append16(bytes, FrameType);
    Append16(bytes, countSet ? storedCount : chunkCount);
    bytes.resize(16, 0);
    bytes.insert(bytes.end(), chunks.begin(), chunks.end());
    return bytes;
}

FlicWriter::FlicWriter(bool flc, uint16_t width, uint16_t height) : flc(flc), width(width), height(height) {}

FlicWriter& FlicWriter::Speed(uint32_t value) {
    speed = value;
    return *this;
}

FlicWriter& FlicWriter::FrameCount(uint16_t count) {
    countSet = true;
    storedCount = count;
    return *this;
}

// The reference holds only until the next Frame or RingFrame call, which may move the frames to
// new storage. Finish one frame before asking for the next.
FlicFrame& FlicWriter::Frame() { return frames.emplace_back(); }

FlicFrame& FlicWriter::RingFrame() {
    ring = true;
    return frames.emplace_back();
}

// Builds the frames before i to learn their sizes. An i past the last frame gives the end of the
// file, which is where the second-frame field points when there is just one frame.
size_t FlicWriter::FrameOffset(size_t i) const {
    size_t offset = 128;
    for (size_t f = 0; f < i && f < frames.size(); ++f)
        offset += frames[f].Build().size();
    return offset;
}

std::vector<uint8_t> FlicWriter::Build() const {
    std::vector<uint8_t> bytes;
    Append32(bytes, 0);
    Append16(bytes, flc ? FlcMagic : FliMagic);
    // The ring frame is in the file but not in the default count: ten pictures and a ring frame
    // store 10. The flag is set together with adding a frame, so the subtraction cannot go below
    // zero.
    Append16(bytes, countSet ? storedCount : uint16_t(frames.size() - (ring ? 1 : 0)));
    Append16(bytes, width);
    Append16(bytes, height);
    Append16(bytes, 8);
    Append16(bytes, flc ? 3 : 0);
    if (flc)
        Append32(bytes, speed);
    else
        Append16(bytes, uint16_t(speed));
    bytes.resize(128, 0);
    if (flc) {
        PatchU32(bytes, FirstFrameField, uint32_t(FrameOffset(0)));
        PatchU32(bytes, SecondFrameField, uint32_t(FrameOffset(1)));
    }
    for (const FlicFrame& frame : frames) {
        const std::vector<uint8_t> built = frame.Build();
        bytes.insert(bytes.end(), built.begin(), built.end());
    }
    PatchU32(bytes, 0, uint32_t(bytes.size()));
    return bytes;
}
