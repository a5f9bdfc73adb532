#include "tests/support/SequenceWriter.h"

#include "tests/support/ByteEdits.h"
#include "tests/support/DibHeader.h"

namespace {

void AppendChunk(std::vector<uint8_t>& bytes, const char* tag, const std::vector<uint8_t>& body) {
    bytes.insert(bytes.end(), tag, tag + 4);
    Append32(bytes, uint32_t(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
}

void AppendColour24(std::vector<uint8_t>& bytes, uint32_t colour) {
    bytes.insert(bytes.end(), {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16)});
}

std::vector<uint8_t> RectBytes(SequenceFrame::Rect rect) {
    std::vector<uint8_t> bytes;
    for (int16_t value : {rect.x0, rect.y0, rect.x1, rect.y1})
        Append16(bytes, uint16_t(value));
    return bytes;
}

} // namespace

SequenceRuns& SequenceRuns::Fill(uint16_t count, const std::vector<uint8_t>& value) {
    Append16(data, count);
    data.push_back(1);
    data.insert(data.end(), value.begin(), value.end());
    return *this;
}

SequenceRuns& SequenceRuns::Literal(uint16_t count, const std::vector<uint8_t>& pixels) {
    Append16(data, count);
    data.push_back(0);
    data.insert(data.end(), pixels.begin(), pixels.end());
    return *this;
}

SequenceRuns& SequenceRuns::Indexed(const std::vector<std::vector<uint8_t>>& palette,
                                    const std::vector<uint32_t>& indices) {
    Append16(data, uint16_t(indices.size()));
    data.push_back(uint8_t(palette.size()));
    for (const std::vector<uint8_t>& value : palette)
        data.insert(data.end(), value.begin(), value.end());
    int width = 0;
    while ((1u << width) < palette.size())
        ++width;
    std::vector<uint8_t> bits((indices.size() * width + 7) / 8, 0);
    size_t position = 0;
    for (uint32_t index : indices) {
        for (int bit = width - 1; bit >= 0; --bit, ++position) {
            if (index >> bit & 1)
                bits[position / 8] |= uint8_t(0x80 >> position % 8);
        }
    }
    data.insert(data.end(), bits.begin(), bits.end());
    return *this;
}

SequenceRuns& SequenceRuns::Fill24(uint16_t count, uint32_t colour) {
    Append16(data, count);
    data.push_back(1);
    AppendColour24(data, colour);
    return *this;
}

SequenceRuns& SequenceRuns::Literal24(uint16_t count, const std::vector<uint32_t>& colours, uint8_t type) {
    Append16(data, count);
    data.push_back(type);
    for (uint32_t colour : colours)
        AppendColour24(data, colour);
    return *this;
}

SequenceRuns& SequenceRuns::Bytes(const std::vector<uint8_t>& bytes) {
    data.insert(data.end(), bytes.begin(), bytes.end());
    return *this;
}

SequenceFrame& SequenceFrame::Raw(Rect rect, const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> body = RectBytes(rect);
    body.insert(body.end(), rows.begin(), rows.end());
    return Chunk("BMP ", body);
}

SequenceFrame& SequenceFrame::Coded(Rect rect, const SequenceRuns& runs) {
    std::vector<uint8_t> body = RectBytes(rect);
    body.insert(body.end(), runs.Data().begin(), runs.Data().end());
    return Chunk("BMPC", body);
}

SequenceFrame& SequenceFrame::Chunk(const char* tag, const std::vector<uint8_t>& body) {
    AppendChunk(chunks, tag, body);
    ++chunkCount;
    return *this;
}

SequenceFrame& SequenceFrame::SubChunkCount(int32_t count) {
    countSet = true;
    storedCount = count;
    return *this;
}

std::vector<uint8_t> SequenceFrame::Build() const {
    std::vector<uint8_t> head;
    Append32(head, uint32_t(countSet ? storedCount : chunkCount));
    Append32(head, uint32_t(time));
    std::vector<uint8_t> body;
    AppendChunk(body, "FHDR", head);
    body.insert(body.end(), chunks.begin(), chunks.end());
    std::vector<uint8_t> frame;
    AppendChunk(frame, "FRAM", body);
    return frame;
}

SequenceWriter::SequenceWriter(int32_t width, int32_t height, int depth) : header(DibHeader(width, height, depth)) {}

SequenceWriter& SequenceWriter::Colours(std::vector<RGBQUAD> table) {
    colours = std::move(table);
    return *this;
}

SequenceWriter& SequenceWriter::ColoursUsed(uint32_t count) {
    header.biClrUsed = count;
    return *this;
}

SequenceWriter& SequenceWriter::FrameDuration(int32_t microseconds) {
    duration = microseconds;
    return *this;
}

SequenceWriter& SequenceWriter::HeaderPadding(uint32_t bytes) {
    padding = bytes;
    return *this;
}

SequenceFrame& SequenceWriter::Frame(int32_t time) {
    frames.emplace_back(time);
    return frames.back();
}

size_t SequenceWriter::IndexChunkOffset() const { return 16 + 48 + 4 * colours.size() + padding; }

std::vector<uint8_t> SequenceWriter::Build() const {
    std::vector<uint8_t> hdr;
    Append32(hdr, uint32_t(frames.size()));
    Append32(hdr, uint32_t(duration));
    const auto* headerBytes = reinterpret_cast<const uint8_t*>(&header);
    hdr.insert(hdr.end(), headerBytes, headerBytes + sizeof header);
    for (const RGBQUAD& colour : colours)
        hdr.insert(hdr.end(), {colour.rgbBlue, colour.rgbGreen, colour.rgbRed, colour.rgbReserved});
    hdr.resize(hdr.size() + padding, 0);
    std::vector<uint8_t> frameData, index;
    for (const SequenceFrame& frame : frames) {
        Append32(index, uint32_t(frameData.size()));
        const std::vector<uint8_t> bytes = frame.Build();
        frameData.insert(frameData.end(), bytes.begin(), bytes.end());
    }
    Append32(index, uint32_t(frameData.size()));
    std::vector<uint8_t> body;
    AppendChunk(body, "HDR ", hdr);
    AppendChunk(body, "INDX", index);
    body.insert(body.end(), frameData.begin(), frameData.end());
    std::vector<uint8_t> sequence;
    AppendChunk(sequence, "VRSI", body);
    return sequence;
}
