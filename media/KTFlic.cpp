#include "media/KTFlic.h"

#include <algorithm>
#include <cstring>

#include "foundation/KTLittleEndian.h"
#include "vrsfile/KTPackedDib.h"

namespace {

constexpr uint32_t MagicAt = 4, FramesAt = 6, WidthAt = 8, HeightAt = 10, DepthAt = 12, FlagsAt = 14, SpeedAt = 16,
                   FirstFrameAt = 80, SecondFrameAt = 84;
constexpr uint16_t FlcFlags = 3;
constexpr int64_t FliTicksPerSecond = 70;

// Reads of one chunk's bytes: past its end every read gives 0 and the
// cursor is spent, which ends the chunk.
class ChunkCursor {
public:
    ChunkCursor(const uint8_t* at, const uint8_t* end) : at(at), end(end) {}

    bool Spent() const { return spent; }
    uint8_t Byte() { return Has(1) ? *at++ : 0; }
    int8_t Signed() { return int8_t(Byte()); }
    uint16_t Word() {
        if (!Has(2))
            return 0;
        const uint16_t value = LoadLittleEndian16(at);
        at += 2;
        return value;
    }
    // The next count bytes, or as many as are left (spending the cursor).
    const uint8_t* Take(uint32_t count, uint32_t& got) {
        const uint8_t* start = at;
        got = uint32_t(std::min<uint64_t>(count, uint64_t(end - at)));
        at += got;
        if (got < count)
            spent = true;
        return start;
    }

private:
    bool Has(uint32_t count) {
        if (uint64_t(end - at) >= count)
            return true;
        at = end;
        spent = true;
        return false;
    }

    const uint8_t* at;
    const uint8_t* end;
    bool spent = false;
};

// One row of the picture; writes past its width are dropped.
class Row {
public:
    Row(uint8_t* pixels, int32_t width) : pixels(pixels), width(width) {}

    void Put(int64_t x, uint8_t value) {
        if (x >= 0 && x < width)
            pixels[x] = value;
    }
    void Fill(int64_t x, int64_t count, uint8_t value) {
        for (int64_t i = std::max<int64_t>(x, 0); i < std::min<int64_t>(x + count, width); ++i)
            pixels[i] = value;
    }
    void Copy(int64_t x, const uint8_t* bytes, uint32_t count) {
        if (x < width)
            std::memcpy(pixels + x, bytes, size_t(std::min<int64_t>(count, width - x)));
    }
    int32_t Width() const { return width; }

private:
    uint8_t* pixels;
    int32_t width;
};

} // namespace

bool KTFlic::Open(const uint8_t* bytes, uint32_t size) {
    Close();
    data = bytes;
    dataSize = size;
    int32_t milliseconds = 0;
    if (!ReadHeader() || !GetFrame(0, milliseconds)) {
        Close();
        return false;
    }
    if (LoadLittleEndian16(data + MagicAt) == FliMagic)
        loopFrame = position;
    return true;
}

bool KTFlic::ReadHeader() {
    if (!data || dataSize < FileHeaderSize)
        return false;
    const uint16_t magic = LoadLittleEndian16(data + MagicAt);
    const bool flc = magic == FlcMagic;
    if ((magic != FliMagic && !flc) || LoadLittleEndian16(data + DepthAt) != 8 ||
        (flc && LoadLittleEndian16(data + FlagsAt) != FlcFlags))
        return false;
    // The DIB takes its colour table from behind the header: both are made
    // together, the table black until a colour chunk sets it.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } format = {};
    BITMAPINFOHEADER& header = format.header;
    header.biSize = sizeof header;
    header.biWidth = LoadLittleEndian16(data + WidthAt);
    header.biHeight = LoadLittleEndian16(data + HeightAt);
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    header.biClrUsed = 256;
    // No larger than any one picture: a single black chunk paints the
    // largest in six bytes.
    KTPackedDib measures;
    if (!KTPackedDib::Measure(header, measures) || !frame.Create(&header))
        return false;
    frameCount = LoadLittleEndian16(data + FramesAt);
    if (flc) {
        microsecondsPerFrame = FrameDuration(int64_t(LoadLittleEndian32(data + SpeedAt)) * 1000);
        firstFrame = LoadLittleEndian32(data + FirstFrameAt);
        loopFrame = LoadLittleEndian32(data + SecondFrameAt);
    } else {
        microsecondsPerFrame = FrameDuration(int64_t(LoadLittleEndian16(data + SpeedAt)) * 1000000 / FliTicksPerSecond);
        firstFrame = FileHeaderSize;
    }
    std::fill(std::begin(palette), std::end(palette), RGBQUAD{});
    position = firstFrame;
    currentFrame = -1;
    return true;
}

void KTFlic::Close() {
    frame.Clear();
    data = nullptr;
    dataSize = position = firstFrame = loopFrame = 0;
    frameCount = microsecondsPerFrame = 0;
    currentFrame = -1;
}

void KTFlic::GetTiming(int32_t& count, int32_t& microseconds) const {
    count = frameCount;
    microseconds = microsecondsPerFrame;
}

const BITMAPINFO* KTFlic::GetFormat() const { return reinterpret_cast<const BITMAPINFO*>(frame.GetHeader()); }

bool KTFlic::GetFrame(int32_t index, int32_t& milliseconds) {
    milliseconds = NoFrameTime;
    if (!data || index < 0 || index >= frameCount)
        return false;
    // Going back a little is shorter through the ring frame than again from
    // the start.
    if (index < currentFrame && int64_t(currentFrame) * 4 < int64_t(frameCount) * 3) {
        currentFrame = -1;
        position = firstFrame;
    }
    while (currentFrame != index) {
        if (!DecodeNextFrame()) {
            // The picture no longer matches any frame: the next request
            // starts again from the first.
            currentFrame = -1;
            position = firstFrame;
            return false;
        }
        if (++currentFrame == frameCount) {
            position = loopFrame;
            currentFrame = 0;
        }
    }
    return true;
}

bool KTFlic::DecodeNextFrame() {
    if (uint64_t(position) + FrameHeaderSize > dataSize)
        return false;
    const uint8_t* header = data + position;
    const uint32_t size = LoadLittleEndian32(header);
    const uint64_t frameEnd = uint64_t(position) + size;
    if (size < FrameHeaderSize || frameEnd > dataSize || LoadLittleEndian16(header + 4) != FrameType)
        return false;
    const uint16_t chunks = LoadLittleEndian16(header + 6);
    uint64_t chunkAt = uint64_t(position) + FrameHeaderSize;
    for (uint16_t i = 0; i < chunks && chunkAt + ChunkHeaderSize <= frameEnd; ++i) {
        const uint32_t chunkSize = LoadLittleEndian32(data + chunkAt);
        // A chunk too short for its own header, or past its frame, ends the frame's chunks.
        if (chunkSize < ChunkHeaderSize || chunkAt + chunkSize > frameEnd)
            break;
        DecodeChunk(LoadLittleEndian16(data + chunkAt + 4), data + chunkAt + ChunkHeaderSize,
                    data + chunkAt + chunkSize);
        chunkAt += chunkSize;
    }
    position = uint32_t(frameEnd);
    return true;
}

void KTFlic::DecodeChunk(uint16_t type, const uint8_t* body, const uint8_t* end) {
    switch (type) {
    case Colour256:
        DecodePalette(body, end, 0);
        break;
    case Colour64:
        DecodePalette(body, end, 2);
        break;
    case WordDelta:
        DecodeWordDelta(body, end);
        break;
    case ByteDelta:
        DecodeByteDelta(body, end);
        break;
    case Black:
        std::memset(frame.GetBits(), 0, size_t(frame.GetImageSize()));
        break;
    case ByteRun:
        DecodeByteRun(body, end);
        break;
    case Copy:
        DecodeCopy(body, end);
        break;
    default:
        break;
    }
}

// Packets of colours; each skips entries from the one after the last it
// changed. Entries past 255 are dropped.
void KTFlic::DecodePalette(const uint8_t* body, const uint8_t* end, int shift) {
    ChunkCursor cursor(body, end);
    const uint16_t packets = cursor.Word();
    uint32_t entry = 0;
    for (uint16_t p = 0; p < packets && !cursor.Spent(); ++p) {
        entry += cursor.Byte();
        const uint32_t count = cursor.Byte();
        for (uint32_t c = 0; c < (count == 0 ? 256 : count) && !cursor.Spent(); ++c, ++entry) {
            const uint8_t red = uint8_t(cursor.Byte() << shift);
            const uint8_t green = uint8_t(cursor.Byte() << shift);
            const uint8_t blue = uint8_t(cursor.Byte() << shift);
            if (entry < 256 && !cursor.Spent())
                palette[entry] = RGBQUAD{blue, green, red, 0};
        }
    }
    std::memcpy(frame.GetColourTable(), palette, sizeof palette);
}

// Line by line from the top: a packet count (not needed), then runs until
// the line is full: a negative count copies bytes, a positive one repeats one.
void KTFlic::DecodeByteRun(const uint8_t* body, const uint8_t* end) {
    ChunkCursor cursor(body, end);
    for (int32_t y = 0; y < frame.GetHeight() && !cursor.Spent(); ++y) {
        Row row(frame.RowAddress(y), frame.GetWidth());
        cursor.Byte();
        for (int64_t x = 0; x < row.Width() && !cursor.Spent();) {
            const int8_t count = cursor.Signed();
            if (count < 0) {
                uint32_t got = 0;
                const uint8_t* bytes = cursor.Take(uint32_t(-count), got);
                row.Copy(x, bytes, got);
                x -= count;
            } else {
                row.Fill(x, count, cursor.Byte());
                x += count;
            }
        }
    }
}

// Lines to skip, lines to change; each changed line is packets of a skip
// and a count: a positive count copies bytes, a negative one repeats one.
void KTFlic::DecodeByteDelta(const uint8_t* body, const uint8_t* end) {
    ChunkCursor cursor(body, end);
    int64_t y = cursor.Word();
    const uint16_t lines = cursor.Word();
    for (uint16_t line = 0; line < lines && y < frame.GetHeight() && !cursor.Spent(); ++line, ++y) {
        Row row(frame.RowAddress(int32_t(y)), frame.GetWidth());
        const uint8_t packets = cursor.Byte();
        int64_t x = 0;
        for (uint8_t p = 0; p < packets && !cursor.Spent(); ++p) {
            x += cursor.Byte();
            const int8_t count = cursor.Signed();
            if (count >= 0) {
                uint32_t got = 0;
                const uint8_t* bytes = cursor.Take(uint32_t(count), got);
                row.Copy(x, bytes, got);
                x += count;
            } else {
                row.Fill(x, -count, cursor.Byte());
                x -= count;
            }
        }
    }
}

// Lines to decode; each line starts with words that skip lines (top bits
// 11), give the line's last pixel (10), or count its packets. A packet is a
// skip and a count: a positive count copies words, a negative one repeats one.
void KTFlic::DecodeWordDelta(const uint8_t* body, const uint8_t* end) {
    ChunkCursor cursor(body, end);
    uint16_t lines = cursor.Word();
    int64_t y = 0;
    while (lines > 0 && y < frame.GetHeight() && !cursor.Spent()) {
        const uint16_t word = cursor.Word();
        if ((word & 0xC000) == 0xC000) {
            y += 0x10000 - word;
            continue;
        }
        Row row(frame.RowAddress(int32_t(y)), frame.GetWidth());
        bool lastPixelGiven = false;
        uint8_t lastPixel = 0;
        uint16_t packets = word;
        if ((word & 0xC000) == 0x8000) {
            lastPixelGiven = true;
            lastPixel = uint8_t(word);
            packets = cursor.Word();
        }
        int64_t x = 0;
        for (uint16_t p = 0; p < packets && !cursor.Spent(); ++p) {
            x += cursor.Byte();
            const int8_t count = cursor.Signed();
            if (count >= 0) {
                uint32_t got = 0;
                const uint8_t* bytes = cursor.Take(2 * uint32_t(count), got);
                row.Copy(x, bytes, got);
                x += 2 * count;
            } else {
                const uint16_t pair = cursor.Word();
                for (int c = 0; c < -count; ++c, x += 2) {
                    row.Put(x, uint8_t(pair));
                    row.Put(x + 1, uint8_t(pair >> 8));
                }
            }
        }
        if (lastPixelGiven)
            row.Put(row.Width() - 1, lastPixel);
        --lines;
        ++y;
    }
}

void KTFlic::DecodeCopy(const uint8_t* body, const uint8_t* end) {
    ChunkCursor cursor(body, end);
    for (int32_t y = 0; y < frame.GetHeight() && !cursor.Spent(); ++y) {
        uint32_t got = 0;
        const uint8_t* bytes = cursor.Take(uint32_t(frame.GetWidth()), got);
        Row(frame.RowAddress(y), frame.GetWidth()).Copy(0, bytes, got);
    }
}
