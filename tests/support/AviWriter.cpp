#include "tests/support/AviWriter.h"

#include <mmsystem.h>
#include <mmreg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tests/support/ByteEdits.h"

namespace {

void AppendTag(std::vector<uint8_t>& bytes, const std::string& tag) {
    for (size_t i = 0; i < 4; ++i)
        bytes.push_back(i < tag.size() ? uint8_t(tag[i]) : 0);
}

void AppendChunk(std::vector<uint8_t>& bytes, const std::string& tag, const std::vector<uint8_t>& body) {
    AppendTag(bytes, tag);
    Append32(bytes, uint32_t(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    if (body.size() % 2)
        bytes.push_back(0);
}

std::vector<uint8_t> List(const std::string& type, const std::vector<uint8_t>& content) {
    std::vector<uint8_t> body;
    AppendTag(body, type);
    body.insert(body.end(), content.begin(), content.end());
    std::vector<uint8_t> list;
    AppendChunk(list, "LIST", body);
    return list;
}

uint32_t StrideOf(int32_t width, uint16_t depth) { return (uint32_t(width) * depth + 31) / 32 * 4; }

constexpr uint32_t KeyFrame = 0x10, ListEntry = 0x1, HasIndex = 0x10, IsInterleaved = 0x100;

void AppendEntry(std::vector<uint8_t>& index, const std::string& tag, uint32_t flags, size_t offset, size_t size) {
    AppendTag(index, tag);
    Append32(index, flags);
    Append32(index, uint32_t(offset));
    Append32(index, uint32_t(size));
}

} // namespace

AviWriter& AviWriter::Video(const std::vector<uint8_t>& format, const std::vector<std::vector<uint8_t>>& frames,
                            uint32_t rate, uint32_t scale) {
    hasVideo = true;
    videoFormat = format;
    videoFrames = frames;
    videoFields.rate = rate;
    videoFields.scale = scale;
    videoFields.length = uint32_t(frames.size());
    return *this;
}

AviWriter& AviWriter::Interleaved() {
    interleaved = true;
    return *this;
}

AviWriter& AviWriter::Audio(const std::vector<uint8_t>& format, const std::vector<std::vector<uint8_t>>& chunks) {
    hasAudio = true;
    audioFormat = format;
    audioChunks = chunks;
    WAVEFORMATEX wave = {};
    std::memcpy(&wave, format.data(), std::min(format.size(), sizeof wave));
    audioFields.scale = wave.nBlockAlign;
    audioFields.rate = wave.nAvgBytesPerSec;
    audioFields.sampleSize = wave.nBlockAlign;
    size_t bytes = 0;
    for (const std::vector<uint8_t>& chunk : chunks)
        bytes += chunk.size();
    audioFields.length = wave.nBlockAlign ? uint32_t(bytes / wave.nBlockAlign) : uint32_t(bytes);
    return *this;
}

std::vector<uint8_t> AviWriter::StreamList(const AviStreamFields& fields, const std::vector<uint8_t>& format,
                                           int32_t width, int32_t height) const {
    std::vector<uint8_t> header;
    AppendTag(header, fields.type);
    AppendTag(header, fields.handler);
    Append32(header, 0); // flags
    Append32(header, 0); // priority, language
    Append32(header, fields.initialFrames);
    Append32(header, fields.scale);
    Append32(header, fields.rate);
    Append32(header, fields.start);
    Append32(header, fields.length);
    Append32(header, 0);          // suggested buffer size
    Append32(header, 0xFFFFFFFF); // quality
    Append32(header, fields.sampleSize);
    Append16(header, 0);
    Append16(header, 0);
    Append16(header, uint16_t(width));
    Append16(header, uint16_t(height));
    std::vector<uint8_t> content;
    AppendChunk(content, "strh", header);
    AppendChunk(content, "strf", format);
    return List("strl", content);
}

std::vector<uint8_t> AviWriter::Build() const {
    BITMAPINFOHEADER picture = {};
    if (hasVideo)
        std::memcpy(&picture, videoFormat.data(), std::min(videoFormat.size(), sizeof picture));
    std::vector<uint8_t> main;
    Append32(main,
             hasVideo && videoFields.rate ? uint32_t(uint64_t(videoFields.scale) * 1000000 / videoFields.rate) : 0);
    Append32(main, 0); // most bytes a second
    Append32(main, 0); // padding granularity
    Append32(main, interleaved ? HasIndex | IsInterleaved : HasIndex);
    Append32(main, uint32_t(videoFrames.size()));
    Append32(main, 0); // initial frames
    Append32(main, uint32_t(hasVideo) + uint32_t(hasAudio));
    Append32(main, 0); // suggested buffer size
    Append32(main, uint32_t(picture.biWidth));
    Append32(main, uint32_t(std::abs(picture.biHeight))); // a top-down picture's too
    for (int i = 0; i < 4; ++i)
        Append32(main, 0);
    std::vector<uint8_t> headers;
    AppendChunk(headers, "avih", main);
    if (hasVideo) {
        const std::vector<uint8_t> list = StreamList(videoFields, videoFormat, picture.biWidth, std::abs(picture.biHeight));
        headers.insert(headers.end(), list.begin(), list.end());
    }
    if (hasAudio) {
        const std::vector<uint8_t> list = StreamList(audioFields, audioFormat, 0, 0);
        headers.insert(headers.end(), list.begin(), list.end());
    }
    std::vector<uint8_t> movie, index;
    WriteMovie(movie, index);
    std::vector<uint8_t> content;
    AppendTag(content, "AVI ");
    const std::vector<uint8_t> headerList = List("hdrl", headers), movieList = List("movi", movie);
    content.insert(content.end(), headerList.begin(), headerList.end());
    content.insert(content.end(), movieList.begin(), movieList.end());
    AppendChunk(content, "idx1", index);
    std::vector<uint8_t> file;
    AppendChunk(file, "RIFF", content);
    return file;
}

void AviWriter::WriteMovie(std::vector<uint8_t>& movie, std::vector<uint8_t>& index) const {
    // Offsets count from the "movi" tag.
    auto add = [&](const std::string& tag, const std::vector<uint8_t>& body) {
        AppendEntry(index, tag, KeyFrame, 4 + movie.size(), body.size());
        AppendChunk(movie, tag, body);
    };
    const std::string soundTag = hasVideo ? "01wb" : "00wb";
    if (!interleaved) {
        for (const std::vector<uint8_t>& frame : videoFrames)
            add("00db", frame);
        for (const std::vector<uint8_t>& chunk : audioChunks)
            add(soundTag, chunk);
        return;
    }
    for (size_t i = 0; i < std::max(videoFrames.size(), audioChunks.size()); ++i) {
        // The list's size, in its header and its entry, is known once its chunks are in.
        const size_t record = movie.size(), entry = index.size();
        AppendEntry(index, "rec ", ListEntry, 4 + record, 0);
        AppendTag(movie, "LIST");
        Append32(movie, 0);
        AppendTag(movie, "rec ");
        if (i < videoFrames.size())
            add("00db", videoFrames[i]);
        if (i < audioChunks.size())
            add(soundTag, audioChunks[i]);
        const uint32_t size = uint32_t(movie.size() - record - 8);
        PatchU32(movie, record + 4, size);
        PatchU32(index, entry + 12, size);
    }
}

std::vector<uint8_t> AviVideoFormat(int32_t width, int32_t height, uint16_t depth,
                                    const std::vector<RGBQUAD>& colours) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = depth;
    header.biCompression = BI_RGB;
    header.biSizeImage = StrideOf(width, depth) * uint32_t(std::abs(height));
    header.biClrUsed = uint32_t(colours.size());
    std::vector<uint8_t> bytes(sizeof header + colours.size() * sizeof(RGBQUAD));
    std::memcpy(bytes.data(), &header, sizeof header);
    if (!colours.empty())
        std::memcpy(bytes.data() + sizeof header, colours.data(), colours.size() * sizeof(RGBQUAD));
    return bytes;
}

std::vector<uint8_t> AviFrame(int32_t width, int32_t height, uint16_t depth, uint8_t value) {
    const uint32_t stride = StrideOf(width, depth), used = (uint32_t(width) * depth + 7) / 8;
    std::vector<uint8_t> rows(size_t(stride) * uint32_t(height), 0);
    for (int32_t y = 0; y < height; ++y)
        std::memset(rows.data() + size_t(y) * stride, value, used);
    return rows;
}

std::vector<uint8_t> PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    format.nBlockAlign = uint16_t(channels * bits / 8);
    format.nAvgBytesPerSec = format.nBlockAlign * rate;
    std::vector<uint8_t> bytes(sizeof format);
    std::memcpy(bytes.data(), &format, sizeof format);
    return bytes;
}

uint32_t ImaAdpcmSamplesPerBlock(uint16_t blockAlign) { return (blockAlign - 4u) * 2 + 1; }

std::vector<uint8_t> ImaAdpcmFormat(uint32_t rate, uint16_t blockAlign) {
    IMAADPCMWAVEFORMAT format = {};
    format.wfx.wFormatTag = WAVE_FORMAT_IMA_ADPCM;
    format.wfx.nChannels = 1;
    format.wfx.nSamplesPerSec = rate;
    format.wfx.nBlockAlign = blockAlign;
    format.wfx.nAvgBytesPerSec = uint32_t(uint64_t(blockAlign) * rate / ImaAdpcmSamplesPerBlock(blockAlign));
    format.wfx.wBitsPerSample = 4;
    format.wfx.cbSize = 2;
    format.wSamplesPerBlock = uint16_t(ImaAdpcmSamplesPerBlock(blockAlign));
    std::vector<uint8_t> bytes(sizeof format);
    std::memcpy(bytes.data(), &format, sizeof format);
    return bytes;
}

std::vector<uint8_t> ImaAdpcmBlock(uint16_t blockAlign, int16_t level) {
    std::vector<uint8_t> block(blockAlign, 0);
    block[0] = uint8_t(level);
    block[1] = uint8_t(uint16_t(level) >> 8);
    return block;
}
