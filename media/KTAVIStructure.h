#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

// The RIFF structure of an AVI file, walked once before the platform's AVI
// file library is given it: that library trusts the sizes and the index it
// reads and faults on a damaged file, so a file it could not read safely is
// refused here. A file passes when every chunk and list lies inside the file
// and inside its parent; the header list starts with the main header and
// holds one stream list, with one stream header and one stream format, for
// each stream the main header counts, none counted in more chunks than the
// library can keep a table of; the movie list is there; and the index is
// there, gives every stream at least one chunk, and points only at chunks
// inside the movie list of streams that exist, each chunk's own header
// naming the id and the size its entry gives.
class KTAVIStructure {
public:
    // False when the file cannot be read or its structure is damaged.
    bool Walk(const char* path);
    // The bytes of the file walked last.
    uint64_t GetFileSize() const { return fileSize; }
    // The samples the index stores of the first stream of the type ("auds",
    // "vids"): its chunks' bytes in samples of the size the library counts
    // in, or its chunks for a size of 0; 0 without such a stream.
    uint64_t GetStoredSamples(uint32_t type, uint32_t sampleSize) const;

    // The library opens no more streams.
    static constexpr uint32_t MostStreams = 64;

private:
    struct Stream {
        uint32_t type = 0;
        uint32_t length = 0;     // its header's, in chunks or in samples
        uint32_t sampleSize = 0; // as the library takes it; 0 for a stream counted in chunks
        uint64_t bytes = 0;      // of its chunks in the index
        uint64_t chunks = 0;
    };
    struct Chunk {
        uint32_t id = 0;
        uint32_t type = 0; // of a list
        uint64_t data = 0; // where its body starts
        uint64_t end = 0;  // where its body ends, before any padding
    };

    // The chunk at the offset, which must lie inside the parent's end.
    bool ReadChunk(uint64_t at, uint64_t parentEnd, Chunk& chunk);
    // Where the chunk after this one starts: behind its pad byte.
    static uint64_t Next(const Chunk& chunk) { return chunk.end + (chunk.end - chunk.data) % 2; }
    // Every chunk inside the list, its lists walked too.
    bool WalkList(const Chunk& list, int depth);
    bool CheckHeaders(const Chunk& headers);
    bool CheckStreamList(const Chunk& list);
    // The stream header's type, length and sample size.
    bool ReadStreamHeader(const Chunk& header, Stream& stream);
    bool CheckIndex(const Chunk& index, const Chunk& movie);
    // Whether the chunk header at the offset names the id and the size.
    bool ChunkIs(uint64_t at, uint32_t id, uint32_t size);
    bool Read(uint64_t at, void* bytes, size_t size);

    std::FILE* file = nullptr;
    uint64_t fileSize = 0;
    uint32_t streams = 0;
    std::vector<Stream> stored;
};
