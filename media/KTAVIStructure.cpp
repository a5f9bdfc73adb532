#include "media/KTAVIStructure.h"

#include <memory>
#include <vector>

#include "foundation/KTLittleEndian.h"

namespace {

constexpr uint32_t Tag(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

constexpr uint32_t Riff = Tag("RIFF"), Avi = Tag("AVI "), List = Tag("LIST"), HeaderList = Tag("hdrl"),
                   MainHeader = Tag("avih"), StreamList = Tag("strl"), StreamHeader = Tag("strh"),
                   StreamFormat = Tag("strf"), Movie = Tag("movi"), Index = Tag("idx1"), Record = Tag("rec "),
                   Sound = Tag("auds");
// The main header's fields up to its stream count, and the stream header's
// up to its sample size: the shortest the library reads.
constexpr uint64_t LeastMainHeader = 56, StreamsField = 24;
constexpr size_t LeastStreamHeader = 48, LengthField = 32, SampleSizeField = 44;
// Where a sound format keeps its block alignment.
constexpr uint64_t AlignmentField = 12;
constexpr size_t IndexEntry = 16, EntriesARead = 4096;
// The library keeps a table of an index entry for each chunk a stream
// counted in chunks has, as many as its header's length, and works out its
// bytes in 32 bits: a longer stream wraps the size and the table is
// overrun. No index holds more entries than the table can anyway.
constexpr uint32_t MostTableEntries = 0xFFFFFFFF / IndexEntry;
// RIFF lists nest no deeper than a record list inside the movie list.
constexpr int DeepestList = 3;

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The stream a chunk of the movie list belongs to, from the two digits its
// identifier starts with; -1 for none.
int StreamOf(uint32_t id) {
    const int tens = int(id & 0xFF) - '0', units = int(id >> 8 & 0xFF) - '0';
    return tens >= 0 && tens <= 9 && units >= 0 && units <= 9 ? tens * 10 + units : -1;
}

} // namespace

bool KTAVIStructure::Walk(const char* path) {
    const std::unique_ptr<std::FILE, FileClose> opened(std::fopen(path, "rb"));
    file = opened.get();
    fileSize = 0;
    streams = 0;
    stored.clear();
    if (!file || _fseeki64(file, 0, SEEK_END) != 0)
        return false;
    fileSize = uint64_t(_ftelli64(file));
    Chunk riff;
    if (!ReadChunk(0, fileSize, riff) || riff.id != Riff || riff.type != Avi || !WalkList(riff, 0))
        return false;
    Chunk headers, movie, index;
    for (uint64_t at = riff.data + 4; at + 8 <= riff.end;) {
        Chunk chunk;
        ReadChunk(at, riff.end, chunk);
        if (chunk.id == List && chunk.type == HeaderList && !headers.id)
            headers = chunk;
        else if (chunk.id == List && chunk.type == Movie && !movie.id)
            movie = chunk;
        else if (chunk.id == Index && !index.id)
            index = chunk;
        at = Next(chunk);
    }
    const bool whole = headers.id && movie.id && index.id && CheckHeaders(headers) && CheckIndex(index, movie);
    file = nullptr;
    return whole;
}

bool KTAVIStructure::Read(uint64_t at, void* bytes, size_t size) {
    return _fseeki64(file, int64_t(at), SEEK_SET) == 0 && std::fread(bytes, 1, size, file) == size;
}

bool KTAVIStructure::ReadChunk(uint64_t at, uint64_t parentEnd, Chunk& chunk) {
    uint8_t head[12];
    if (at + 8 > parentEnd || !Read(at, head, 8))
        return false;
    chunk.id = LoadLittleEndian32(head);
    chunk.data = at + 8;
    chunk.end = chunk.data + LoadLittleEndian32(head + 4);
    const bool list = chunk.id == List || chunk.id == Riff;
    if (chunk.end > parentEnd || (list && chunk.end < chunk.data + 4))
        return false;
    chunk.type = 0;
    if (list) {
        if (!Read(chunk.data, head + 8, 4))
            return false;
        chunk.type = LoadLittleEndian32(head + 8);
    }
    return true;
}

bool KTAVIStructure::WalkList(const Chunk& list, int depth) {
    if (depth > DeepestList)
        return false;
    for (uint64_t at = list.data + 4; at + 8 <= list.end;) {
        Chunk chunk;
        if (!ReadChunk(at, list.end, chunk) || (chunk.id == List && !WalkList(chunk, depth + 1)))
            return false;
        at = Next(chunk);
    }
    return true;
}

bool KTAVIStructure::CheckHeaders(const Chunk& headers) {
    Chunk main;
    uint8_t count[4];
    if (!ReadChunk(headers.data + 4, headers.end, main) || main.id != MainHeader ||
        main.end - main.data < LeastMainHeader || !Read(main.data + StreamsField, count, 4))
        return false;
    streams = LoadLittleEndian32(count);
    uint32_t lists = 0;
    for (uint64_t at = Next(main); at + 8 <= headers.end;) {
        Chunk chunk;
        ReadChunk(at, headers.end, chunk);
        if (chunk.id == List && chunk.type == StreamList && (++lists > streams || !CheckStreamList(chunk)))
            return false;
        at = Next(chunk);
    }
    return streams > 0 && streams <= MostStreams && lists == streams;
}

bool KTAVIStructure::CheckStreamList(const Chunk& list) {
    int headers = 0, formats = 0;
    Stream stream;
    uint32_t alignment = 0;
    for (uint64_t at = list.data + 4; at + 8 <= list.end;) {
        Chunk chunk;
        ReadChunk(at, list.end, chunk);
        if (chunk.id == StreamHeader && (++headers > 1 || !ReadStreamHeader(chunk, stream)))
            return false;
        if (chunk.id == StreamFormat && chunk.end > chunk.data) {
            ++formats;
            uint8_t field[2];
            if (chunk.end - chunk.data >= AlignmentField + sizeof field &&
                Read(chunk.data + AlignmentField, field, sizeof field))
                alignment = LoadLittleEndian16(field);
        }
        at = Next(chunk);
    }
    // The library counts a sound in blocks of its format's alignment,
    // whatever its header says, and one without in chunks.
    if (stream.type == Sound)
        stream.sampleSize = alignment;
    stored.push_back(stream);
    return headers == 1 && formats == 1 && (stream.sampleSize != 0 || stream.length <= MostTableEntries);
}

bool KTAVIStructure::ReadStreamHeader(const Chunk& header, Stream& stream) {
    uint8_t fields[LeastStreamHeader];
    if (header.end - header.data < LeastStreamHeader || !Read(header.data, fields, sizeof fields))
        return false;
    stream.type = LoadLittleEndian32(fields);
    stream.length = LoadLittleEndian32(fields + LengthField);
    stream.sampleSize = LoadLittleEndian32(fields + SampleSizeField);
    return true;
}

bool KTAVIStructure::CheckIndex(const Chunk& index, const Chunk& movie) {
    // The library takes an index's offsets from the file's start until a
    // stream's entry lies before the movie list; from then on it counts them
    // so that the first entry's chunk is the movie list's first.
    const uint64_t entries = (index.end - index.data) / IndexEntry;
    std::vector<uint8_t> block;
    bool fromTheStart = true;
    uint32_t base = 0;
    for (uint64_t first = 0; first < entries; first += EntriesARead) {
        const size_t count = size_t(std::min<uint64_t>(entries - first, EntriesARead));
        block.resize(count * IndexEntry);
        if (!Read(index.data + first * IndexEntry, block.data(), block.size()))
            return false;
        if (first == 0)
            base = uint32_t(movie.data + 4 - LoadLittleEndian32(&block[8]));
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* entry = &block[i * IndexEntry];
            const uint32_t id = LoadLittleEndian32(entry), offset = LoadLittleEndian32(entry + 8),
                           size = LoadLittleEndian32(entry + 12);
            const int stream = StreamOf(id);
            const bool relative = !fromTheStart || offset < movie.data;
            if (stream >= 0)
                fromTheStart = !relative;
            const uint64_t at = relative ? uint32_t(offset + base) : offset;
            if ((id != Record && (stream < 0 || uint32_t(stream) >= streams)) || at < movie.data + 4 ||
                at + 8 + uint64_t(size) > movie.end || (stream >= 0 && !ChunkIs(at, id, size)))
                return false;
            if (stream >= 0) {
                stored[size_t(stream)].bytes += size;
                ++stored[size_t(stream)].chunks;
            }
        }
    }
    for (const Stream& stream : stored)
        if (stream.chunks == 0)
            return false;
    return true;
}

bool KTAVIStructure::ChunkIs(uint64_t at, uint32_t id, uint32_t size) {
    uint8_t head[8];
    return Read(at, head, sizeof head) && LoadLittleEndian32(head) == id && LoadLittleEndian32(head + 4) == size;
}

uint64_t KTAVIStructure::GetStoredSamples(uint32_t type, uint32_t sampleSize) const {
    for (const Stream& stream : stored)
        if (stream.type == type)
            return sampleSize ? stream.bytes / sampleSize : stream.chunks;
    return 0;
}
