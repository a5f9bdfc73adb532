#pragma once
// WaveWriter: the bytes of a RIFF WAVE file, chunk by chunk, for the tests of
// wave sources and the fixtures that hold sounds.
//
//   WaveWriter wave;
//   wave.Format(1, 8000, 8).Chunk("LIST", {1, 2}).Data(CountingBytes(100));
//   std::vector<uint8_t> bytes = wave.Bytes();   // RIFF size filled in
#include <cstdint>
#include <vector>

class WaveWriter {
public:
    // A PCM "fmt " chunk of `size` bytes (16, or more with the extra-size
    // field and zeros after it).
    WaveWriter& Format(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t size = 16);
    // A "fmt " chunk holding exactly these bytes.
    WaveWriter& RawFormat(const std::vector<uint8_t>& body);
    // A chunk of the body, padded to an even size as RIFF keeps chunks.
    WaveWriter& Chunk(const char* id, const std::vector<uint8_t>& body);
    WaveWriter& Data(const std::vector<uint8_t>& samples) { return Chunk("data", samples); }
    // A chunk header only, with the size given, whatever follows it.
    WaveWriter& ChunkHeader(const char* id, uint32_t size);

    // "RIFF", the size of what follows it, "WAVE", then the chunks.
    std::vector<uint8_t> Bytes() const;

private:
    std::vector<uint8_t> chunks;
};
