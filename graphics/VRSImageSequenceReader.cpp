#include "graphics/VRSImageSequenceReader.h"

#include <algorithm>
#include <cstring>

#include "foundation/KTLittleEndian.h"
#include "vrsfile/KTPackedDib.h"
#include "vrsfile/VRSResourceBlocks.h"

namespace {

constexpr uint32_t FirstRead = 8 + 8 + 8 + 40 + 1024 + 8;
constexpr uint32_t HeaderChunkAt = 8;
constexpr uint32_t LeastHeaderSize = 48;
constexpr uint32_t BitmapHeaderAt = 24;
constexpr uint32_t EntryOffsetMask = 0x7FFFFFFF;

bool IsTag(const uint8_t* at, const char* tag) { return std::memcmp(at, tag, 4) == 0; }

int32_t Load32(const uint8_t* at) { return int32_t(LoadLittleEndian32(at)); }

struct ChunkRect {
    int32_t x0, y0, x1, y1;

    static ChunkRect From(const uint8_t* at) {
        return {int16_t(LoadLittleEndian16(at)), int16_t(LoadLittleEndian16(at + 2)),
                int16_t(LoadLittleEndian16(at + 4)), int16_t(LoadLittleEndian16(at + 6))};
    }
    bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
    int64_t Width() const { return x1 - x0; }
    int64_t Pixels() const { return Width() * (y1 - y0); }
};

// Walks the pixels of a chunk's rectangle row by row, handing each span of
// a row that lies inside the picture to the run's writer; what falls outside
// the picture is passed over.
class RectPainter {
public:
    RectPainter(const VRSDib& picture, const ChunkRect& rect, int32_t pixelSize)
        : picture(picture), rect(rect), pixelSize(pixelSize), left(rect.Pixels()), x(rect.x0), y(rect.y0) {}

    bool IsFull() const { return left == 0; }

    // Paints count pixels of a run: write(target, first, n) stores the n
    // pixels of the run from pixel first on at the target.
    template <typename Write>
    void Paint(int64_t count, Write write) {
        for (int64_t done = 0; done < count && left > 0;) {
            const int64_t span = std::min<int64_t>(count - done, rect.x1 - x);
            const int64_t from = std::max<int64_t>(x, 0), to = std::min<int64_t>(x + span, picture.GetWidth());
            uint8_t* row = picture.RowAddress(int32_t(y));
            if (row && from < to)
                write(row + from * pixelSize, done + (from - x), to - from);
            done += span;
            left -= span;
            x += span;
            if (x == rect.x1) {
                x = rect.x0;
                ++y;
            }
        }
    }

    // Runs of one value are filled a row span at a time.
    void Fill(int64_t count, const uint8_t* value) {
        Paint(count, [&](uint8_t* target, int64_t, int64_t n) {
            if (pixelSize == 1) {
                std::memset(target, *value, size_t(n));
                return;
            }
            // The first pixel, then ever longer copies of what is written.
            std::memcpy(target, value, size_t(pixelSize));
            for (int64_t written = 1; written < n;) {
                const int64_t more = std::min(written, n - written);
                std::memcpy(target + written * pixelSize, target, size_t(more * pixelSize));
                written += more;
            }
        });
    }

    void Copy(int64_t count, const uint8_t* pixels) {
        Paint(count, [&](uint8_t* target, int64_t first, int64_t n) {
            std::memcpy(target, pixels + first * pixelSize, size_t(n * pixelSize));
        });
    }

private:
    const VRSDib& picture;
    ChunkRect rect;
    int32_t pixelSize;
    int64_t left;
    int64_t x, y;
};

// The bytes of a chunk, taken from the front; a take past the end fails.
class ChunkBytes {
public:
    ChunkBytes(const uint8_t* at, uint32_t size) : at(at), end(at + size) {}
    const uint8_t* Take(uint64_t count) {
        if (count > uint64_t(end - at))
            return nullptr;
        const uint8_t* taken = at;
        at += count;
        return taken;
    }

private:
    const uint8_t* at;
    const uint8_t* end;
};

// k-bit indices (k at most 8, as a run's palette has at most 255 values),
// most significant bit first across bytes.
class IndexBits {
public:
    IndexBits(const uint8_t* bits, uint64_t bytes, int32_t width) : bits(bits), bytes(bytes), width(width) {}
    uint32_t At(int64_t i) const {
        // An index spans at most two bytes; the second may lie past the last.
        const uint64_t position = uint64_t(i) * width, byte = position / 8;
        const uint32_t pair = uint32_t(bits[byte]) << 8 | (byte + 1 < bytes ? bits[byte + 1] : 0);
        return pair >> (16 - width - position % 8) & ((1u << width) - 1);
    }

private:
    const uint8_t* bits;
    uint64_t bytes;
    int32_t width;
};

int32_t IndexWidth(uint32_t colours) {
    int32_t width = 0;
    while ((1u << width) < colours)
        ++width;
    return width;
}

// One run of 8, 16 or 32 bits; false when the run is damaged or cut short.
bool PaintPaletteRun(ChunkBytes& bytes, RectPainter& painter, int32_t pixelSize) {
    const uint8_t* head = bytes.Take(3);
    if (!head)
        return false;
    const uint32_t count = LoadLittleEndian16(head);
    const uint32_t colours = head[2];
    const uint8_t* palette = bytes.Take(uint64_t(colours) * pixelSize);
    if (!palette)
        return false;
    if (colours == 1) {
        painter.Fill(count, palette);
        return true;
    }
    if (colours == 0) {
        const uint8_t* pixels = bytes.Take(uint64_t(count) * pixelSize);
        if (pixels)
            painter.Copy(count, pixels);
        return pixels != nullptr;
    }
    const int32_t width = IndexWidth(colours);
    const uint64_t bitBytes = (uint64_t(count) * width + 7) / 8;
    const uint8_t* bits = bytes.Take(bitBytes);
    if (!bits)
        return false;
    // An index past the run's palette has no colour: the chunk stops there.
    const IndexBits indices(bits, bitBytes, width);
    uint32_t valid = 0;
    while (valid < count && indices.At(valid) < colours)
        ++valid;
    painter.Paint(valid, [&](uint8_t* target, int64_t first, int64_t n) {
        if (pixelSize == 1) {
            for (int64_t i = 0; i < n; ++i)
                target[i] = palette[indices.At(first + i)];
            return;
        }
        for (int64_t i = 0; i < n; ++i)
            std::memcpy(target + i * pixelSize, palette + indices.At(first + i) * pixelSize, size_t(pixelSize));
    });
    return valid == count;
}

// One run of 24 bits: a colour repeated (type 1) or literal colours.
bool PaintTrueColourRun(ChunkBytes& bytes, RectPainter& painter) {
    const uint8_t* head = bytes.Take(3);
    if (!head)
        return false;
    const uint32_t count = LoadLittleEndian16(head);
    if (head[2] == 1) {
        const uint8_t* colour = bytes.Take(3);
        if (colour)
            painter.Fill(count, colour);
        return colour != nullptr;
    }
    const uint8_t* pixels = bytes.Take(uint64_t(count) * 3);
    if (pixels)
        painter.Copy(count, pixels);
    return pixels != nullptr;
}

} // namespace

VRSImageSequenceReader::VRSImageSequenceReader(VRSResourceBlocks& blocks, uint32_t resource, int32_t key)
    : blocks(blocks), resource(resource), key(key) {}

bool VRSImageSequenceReader::ReadHeader(bool whole) {
    Free();
    const uint32_t resourceSize = blocks.GetResourceSize(resource);
    const uint32_t count = whole ? resourceSize : std::min(resourceSize, FirstRead);
    if (count <= 56)
        return false;
    const VRSLockedResourceBlock first(blocks, resource, 0, count);
    const uint8_t* bytes = first.Data();
    if (!bytes || !IsTag(bytes, "VRSI") || !IsTag(bytes + HeaderChunkAt, "HDR "))
        return false;
    const uint32_t headerSize = LoadLittleEndian32(bytes + 12);
    BITMAPINFOHEADER stored;
    std::memcpy(&stored, bytes + BitmapHeaderAt, sizeof stored);
    // Checked against the bytes read before the count sizes anything.
    const uint32_t colours = KTPackedDib::ColourCount(stored);
    const uint64_t indexAt = 16 + uint64_t(headerSize);
    // The colour table and the index's chunk head must lie in what was read.
    if (headerSize < LeastHeaderSize || colours > 256 || 4 * colours + 48 >= count - 16 || indexAt + 8 > count ||
        !IsTag(bytes + indexAt, "INDX"))
        return false;
    const uint32_t indexSize = LoadLittleEndian32(bytes + indexAt + 4) & ~3u;
    frameCount = Load32(bytes + 16);
    frameDuration = Load32(bytes + 20);
    sequenceSize = uint32_t(std::min<uint64_t>(uint64_t(LoadLittleEndian32(bytes + 4)) + 8, resourceSize));
    const bool read = frameCount >= 0 && ReadIndex(uint32_t(indexAt + 8), indexSize) &&
                      MakePictures(bytes + BitmapHeaderAt, colours);
    if (!read)
        Free();
    return read;
}

// The index must hold an entry past every frame, and lie in the sequence.
bool VRSImageSequenceReader::ReadIndex(uint32_t offset, uint32_t size) {
    if (size == 0 || uint64_t(size) / 4 < uint64_t(frameCount) + 1 || uint64_t(offset) + size > sequenceSize)
        return false;
    const VRSLockedResourceBlock block(blocks, resource, offset, size);
    if (!block.Data())
        return false;
    index.resize(size_t(frameCount) + 1);
    for (size_t i = 0; i < index.size(); ++i)
        index[i] = LoadLittleEndian32(block.Data() + 4 * i) & EntryOffsetMask;
    frameDataBase = offset + size;
    return true;
}

bool VRSImageSequenceReader::MakePictures(const uint8_t* storedHeader, uint32_t colours) {
    header.assign(storedHeader, storedHeader + sizeof(BITMAPINFOHEADER) + 4 * colours);
    auto* own = reinterpret_cast<BITMAPINFOHEADER*>(header.data());
    own->biSize = sizeof(BITMAPINFOHEADER);
    own->biCompression = BI_RGB;
    // No larger than any one picture may be; no memory for it fails the read.
    KTPackedDib measures;
    if (!KTPackedDib::Measure(*own, measures) || !frame.Create(own))
        return false;
    return key == -1 || mask.CreateMask(own) != nullptr;
}

void VRSImageSequenceReader::GetInfo(int32_t& count, int32_t& microsecondsPerFrame) const {
    count = frameCount;
    microsecondsPerFrame = frameDuration;
}

bool VRSImageSequenceReader::SeekFrame(int32_t number) {
    if (number == currentFrame)
        return true;
    if (number < 0 || number >= frameCount || index.empty())
        return false;
    const uint32_t start = index[size_t(number)], end = index[size_t(number) + 1];
    if (end < start || uint64_t(frameDataBase) + end > sequenceSize)
        return false;
    if (end > start) {
        const VRSLockedResourceBlock block(blocks, resource, frameDataBase + start, end - start);
        if (!block.Data())
            return false;
        DecodeFrame(block.Data(), block.Size());
    }
    currentFrame = number;
    if (key != -1)
        mask.BuildMask(frame, uint32_t(key));
    return true;
}

void VRSImageSequenceReader::DecodeFrame(const uint8_t* bytes, uint32_t count) {
    if (count < 24 || !IsTag(bytes, "FRAM") || !IsTag(bytes + 8, "FHDR") || LoadLittleEndian32(bytes + 12) != 8)
        return;
    const uint64_t end = std::min<uint64_t>(count, 8 + uint64_t(LoadLittleEndian32(bytes + 4)));
    subChunkCount = Load32(bytes + 16);
    frameTime = Load32(bytes + 20);
    uint64_t at = 24;
    for (int32_t chunk = 0; chunk < subChunkCount && at + 8 <= end; ++chunk) {
        const uint8_t* head = bytes + at;
        // A chunk that claims more than the frame holds has only what it holds.
        const uint32_t size = uint32_t(std::min<uint64_t>(LoadLittleEndian32(head + 4), end - at - 8));
        if (IsTag(head, "BMP "))
            PaintRaw(head + 8, size);
        else if (IsTag(head, "BMPC"))
            PaintCoded(head + 8, size);
        at += 8 + uint64_t(size);
    }
}

// Rows of bytes copied to the picture from the byte that holds pixel
// (x0, y); bytes that fall outside the picture's rows are passed over, and
// the copy stops where the chunk's bytes end.
void VRSImageSequenceReader::PaintRaw(const uint8_t* chunk, uint32_t size) {
    if (size < 9)
        return;
    const ChunkRect rect = ChunkRect::From(chunk);
    if (rect.IsEmpty())
        return;
    const int64_t depth = frame.GetBitCount();
    const int64_t rowBytes = (rect.Width() * depth + 7) / 8;
    const int64_t firstByte = rect.x0 * depth >= 0 ? rect.x0 * depth / 8 : -((-rect.x0 * depth + 7) / 8);
    const int64_t pictureBytes = (int64_t(frame.GetWidth()) * depth + 7) / 8;
    const int64_t from = std::max<int64_t>(firstByte, 0), to = std::min(firstByte + rowBytes, pictureBytes);
    const uint8_t* source = chunk + 8;
    const uint8_t* end = chunk + size;
    for (int64_t y = rect.y0; y < rect.y1 && rowBytes <= end - source; ++y, source += rowBytes) {
        uint8_t* row = frame.RowAddress(int32_t(y));
        if (row && from < to)
            std::memcpy(row + from, source + (from - firstByte), size_t(to - from));
    }
}

void VRSImageSequenceReader::PaintCoded(const uint8_t* chunk, uint32_t size) {
    const int32_t depth = frame.GetBitCount();
    if (size <= 8 || depth < 8)
        return;
    const ChunkRect rect = ChunkRect::From(chunk);
    if (rect.IsEmpty())
        return;
    const int32_t pixelSize = depth / 8;
    RectPainter painter(frame, rect, pixelSize);
    ChunkBytes bytes(chunk + 8, size - 8);
    bool going = true;
    while (going && !painter.IsFull())
        going = depth == 24 ? PaintTrueColourRun(bytes, painter) : PaintPaletteRun(bytes, painter, pixelSize);
}

void VRSImageSequenceReader::Free() {
    header.clear();
    index.clear();
    frame.Clear();
    mask.Clear();
    frameCount = frameDuration = 0;
    currentFrame = -1;
    subChunkCount = 0;
    frameTime = -1;
    sequenceSize = frameDataBase = 0;
}

const BITMAPINFOHEADER* VRSImageSequenceReader::GetBitmapHeader() const {
    return header.empty() ? nullptr : reinterpret_cast<const BITMAPINFOHEADER*>(header.data());
}
