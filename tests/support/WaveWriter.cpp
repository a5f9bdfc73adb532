#include "tests/support/WaveWriter.h"

namespace {

// Byte by byte: gcc 12 takes a range insert into a growing vector for an overread.
void Append32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(uint8_t(value >> shift));
}

void Append16(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

void AppendTag(std::vector<uint8_t>& bytes, const char* tag) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(tag[i]));
}

} // namespace

WaveWriter& WaveWriter::Format(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t size) {
    const uint16_t blockAlign = uint16_t(channels * bits / 8);
    std::vector<uint8_t> body;
    Append16(body, 1);
    Append16(body, channels);
    Append32(body, rate);
    Append32(body, rate * blockAlign);
    Append16(body, blockAlign);
    Append16(body, bits);
    // A stored extra size that the reader must clear for PCM.
    if (size >= 18)
        Append16(body, 0x5A5A);
    body.resize(size, 0);
    return RawFormat(body);
}

WaveWriter& WaveWriter::RawFormat(const std::vector<uint8_t>& body) { return Chunk("fmt ", body); }

WaveWriter& WaveWriter::Chunk(const char* id, const std::vector<uint8_t>& body) {
    ChunkHeader(id, uint32_t(body.size()));
    chunks.insert(chunks.end(), body.begin(), body.end());
    // RIFF pads a chunk of odd size with one byte, which its size leaves out.
    if (body.size() % 2)
        chunks.push_back(0);
    return *this;
}

WaveWriter& WaveWriter::ChunkHeader(const char* id, uint32_t size) {
    AppendTag(chunks, id);
    Append32(chunks, size);
    return *this;
}

std::vector<uint8_t> WaveWriter::Bytes() const {
    std::vector<uint8_t> bytes;
    AppendTag(bytes, "RIFF");
    Append32(bytes, uint32_t(4 + chunks.size()));
    AppendTag(bytes, "WAVE");
    bytes.insert(bytes.end(), chunks.begin(), chunks.end());
    return bytes;
}
