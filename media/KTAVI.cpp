#include "media/KTAVI.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "media/KTAVIStructure.h"
#include "vrsfile/KTPackedDib.h"

namespace {

// No stored format is larger: a WAVEFORMATEX with the most extra bytes.
constexpr LONG MostFormatBytes = sizeof(WAVEFORMATEX) + 0xFFFF;
constexpr size_t LeastWaveFormat = 16;
// A file holds no more streams of one type than the library can open.
constexpr LONG MostStreams = KTAVIStructure::MostStreams;
constexpr uint32_t AudioBlocksPerSecond = 15;
constexpr size_t FullTable = 256 * sizeof(RGBQUAD);

// The stream's stored format, of at least `least` bytes; empty when it
// cannot be read.
std::vector<uint8_t> ReadFormat(IAVIStream* stream, size_t least) {
    LONG size = 0;
    if (AVIStreamReadFormat(stream, 0, nullptr, &size) != 0 || size < LONG(least) || size > MostFormatBytes)
        return {};
    std::vector<uint8_t> format(size_t(size), 0);
    if (AVIStreamReadFormat(stream, 0, format.data(), &size) != 0)
        return {};
    return format;
}

const BITMAPINFOHEADER& HeaderOf(const std::vector<uint8_t>& format) {
    return *reinterpret_cast<const BITMAPINFOHEADER*>(format.data());
}

// A header and its colour table as the frame DIB keeps them: a table of
// 256 entries for up to 8 bits, the entries the format has copied and the
// rest black, so that whoever compares whole tables reads only this one.
std::vector<uint8_t> FrameHeader(const std::vector<uint8_t>& format) {
    std::vector<uint8_t> header(sizeof(BITMAPINFOHEADER) + FullTable, 0);
    std::memcpy(header.data(), format.data(), sizeof(BITMAPINFOHEADER));
    auto* own = reinterpret_cast<BITMAPINFOHEADER*>(header.data());
    own->biSize = sizeof(BITMAPINFOHEADER);
    const size_t table = format.size() - std::min<size_t>(format.size(), HeaderOf(format).biSize);
    const size_t kept = std::min(table, FullTable);
    std::memcpy(header.data() + sizeof(BITMAPINFOHEADER), format.data() + format.size() - table, kept);
    // Above 8 bits a stored colour count names no table the frame has.
    own->biClrUsed = own->biBitCount <= 8 ? 256 : 0;
    return header;
}

} // namespace

void KTAVI::FileRelease::operator()(IAVIFile* opened) const { AVIFileRelease(opened); }

void KTAVI::StreamRelease::operator()(IAVIStream* stream) const { AVIStreamRelease(stream); }

void KTAVI::FrameClose::operator()(IGetFrame* getFrame) const { AVIStreamGetFrameClose(getFrame); }

KTAVI::~KTAVI() { Close(); }

bool KTAVI::Open(const char* path, int32_t) {
    Close();
    // The library faults on a damaged structure: such a file is not given it.
    KTAVIStructure structure;
    if (!structure.Walk(path))
        return false;
    fileSize = structure.GetFileSize();
    IAVIFile* opened = nullptr;
    if (AVIFileOpenA(&opened, path, OF_READ | OF_SHARE_DENY_WRITE, nullptr) != 0 || !opened)
        return false;
    file.reset(opened);
    // The rate divides every time worked out below, and the library's own
    // file information gives up the process on a stream without one.
    if (!EveryStreamHasARate() || AVIFileInfoA(file.get(), &fileInfo, sizeof fileInfo) != 0 || fileInfo.dwRate == 0) {
        Close();
        return false;
    }
    video = TakeStream(streamtypeVIDEO, videoInfo);
    audio = TakeStream(streamtypeAUDIO, audioInfo);
    storedAudioBlocks = structure.GetStoredSamples(streamtypeAUDIO, audioInfo.dwSampleSize);
    if ((!video && !audio) || (audio && !OpenAudio()) || (video && !OpenVideo())) {
        Close();
        return false;
    }
    if (audio) {
        reader = std::make_unique<KTAVIAudioReader>(*reinterpret_cast<const WAVEFORMATEX*>(storedAudioFormat.data()),
                                                    audio.get(), storedAudioBlocks);
        audioLength = uint32_t(std::min<uint64_t>(reader->GetSampleCount() * reader->GetBytesPerSample(),
                                                  std::numeric_limits<uint32_t>::max()));
    }
    return true;
}

bool KTAVI::EveryStreamHasARate() const {
    for (LONG i = 0; i < MostStreams; ++i) {
        IAVIStream* found = nullptr;
        if (AVIFileGetStream(file.get(), &found, 0, i) != 0 || !found)
            return true;
        const StreamHandle stream(found);
        AVISTREAMINFOA info = {};
        if (AVIStreamInfoA(stream.get(), &info, sizeof info) == 0 && (info.dwRate == 0 || info.dwScale == 0))
            return false;
    }
    return false;
}

KTAVI::StreamHandle KTAVI::TakeStream(DWORD type, AVISTREAMINFOA& info) {
    for (LONG i = 0; i < MostStreams; ++i) {
        IAVIStream* found = nullptr;
        if (AVIFileGetStream(file.get(), &found, type, i) != 0 || !found)
            break;
        StreamHandle stream(found);
        if (AVIStreamInfoA(stream.get(), &info, sizeof info) == 0)
            return stream;
    }
    info = {};
    return nullptr;
}

bool KTAVI::OpenAudio() {
    storedAudioFormat = ReadFormat(audio.get(), LeastWaveFormat);
    if (storedAudioFormat.empty())
        return false;
    storedAudioFormat.resize(std::max(storedAudioFormat.size(), sizeof(WAVEFORMATEX)), 0);
    const auto& wave = *reinterpret_cast<const WAVEFORMATEX*>(storedAudioFormat.data());
    // Positions in the stored blocks divide by the alignment.
    if (wave.nBlockAlign == 0)
        return false;
    const uint64_t samples = video ? uint64_t(fileInfo.dwScale) * wave.nSamplesPerSec / fileInfo.dwRate
                                   : wave.nSamplesPerSec / AudioBlocksPerSecond;
    audioBlockSamples = uint32_t(std::min<uint64_t>(samples, std::numeric_limits<uint32_t>::max()));
    return true;
}

bool KTAVI::OpenVideo() {
    const std::vector<uint8_t> stored = ReadFormat(video.get(), sizeof(BITMAPINFOHEADER));
    if (stored.empty())
        return false;
    const BITMAPINFOHEADER& own = HeaderOf(stored);
    if (!FitsTheFile(own))
        return false;
    storedFormatSize = stored.size();
    storedHeader = own;
    std::vector<uint8_t> wanted = stored;
    auto& header = *reinterpret_cast<BITMAPINFOHEADER*>(wanted.data());
    header.biHeight = std::abs(own.biHeight);
    header.biPlanes = 1;
    header.biBitCount = own.biBitCount == 8 ? 8 : 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = 0;
    header.biClrUsed = own.biBitCount == 8 ? 256 : 0;
    header.biClrImportant = 0;
    KTPackedDib measures;
    if (!KTPackedDib::Measure(header, measures))
        return false;
    if (AskFrames(FrameHeader(wanted)))
        return true;
    // Frames in the stream's own format only where that format is pixels.
    return (own.biCompression == BI_RGB || own.biCompression == BI_BITFIELDS) && AskFrames(stored);
}

bool KTAVI::FitsTheFile(const BITMAPINFOHEADER& stored) const {
    const bool pixels = stored.biCompression == BI_RGB || stored.biCompression == BI_BITFIELDS;
    const int64_t rows = stored.biHeight < 0 ? -int64_t(stored.biHeight) : stored.biHeight;
    const uint64_t bytes = uint64_t(KTPackedDib::Stride(std::max<LONG>(stored.biWidth, 0), stored.biBitCount) * rows);
    // Frames of a fixed size are the library's to count by it: only whole
    // frames of pixels are.
    if (videoInfo.dwSampleSize != 0 && (!pixels || videoInfo.dwSampleSize != bytes))
        return false;
    // A decompressor copies the stored colours the format claims.
    if (!pixels && stored.biBitCount <= 8 && stored.biClrUsed > (1u << stored.biBitCount))
        return false;
    return !pixels || (stored.biWidth > 0 && bytes <= fileSize);
}

bool KTAVI::AskFrames(std::vector<uint8_t> format) {
    frames.reset(AVIStreamGetFrameOpen(video.get(), reinterpret_cast<BITMAPINFOHEADER*>(format.data())));
    if (!frames)
        return false;
    const std::vector<uint8_t> header = FrameHeader(format);
    if (!frame.Create(&HeaderOf(header))) {
        frames.reset();
        return false;
    }
    return true;
}

void KTAVI::Close() {
    reader.reset();
    storedAudioFormat.clear();
    frames.reset();
    video.reset();
    audio.reset();
    file.reset();
    frame.Clear();
    fileInfo = {};
    videoInfo = {};
    audioInfo = {};
    audioLength = 0;
    audioBlockSamples = 0;
    fileSize = 0;
    storedFormatSize = 0;
    storedHeader = {};
    storedAudioBlocks = 0;
}

void KTAVI::GetTiming(int32_t& frameCount, int32_t& microsecondsPerFrame) const {
    frameCount = int32_t(std::min<DWORD>(fileInfo.dwLength, std::numeric_limits<int32_t>::max()));
    microsecondsPerFrame =
        fileInfo.dwRate ? FrameDuration(int64_t(1000000 / fileInfo.dwRate) * fileInfo.dwScale) : ShortestFrame;
}

const BITMAPINFO* KTAVI::GetFormat() const { return reinterpret_cast<const BITMAPINFO*>(frame.GetHeader()); }

bool KTAVI::GetFrame(int32_t index, int32_t& milliseconds) {
    milliseconds = NoFrameTime;
    int32_t count = 0, micros = 0;
    GetTiming(count, micros);
    // The library counts a stream's frames from its own start, and here
    // reads none at or past the stream's length, whatever the start.
    const int64_t position = int64_t(videoInfo.dwStart) + index;
    if (!frames || index < 0 || index >= count || position >= int64_t(videoInfo.dwLength))
        return false;
    const auto* got = static_cast<const BITMAPINFOHEADER*>(AVIStreamGetFrame(frames.get(), LONG(position)));
    KTPackedDib measures;
    if (!got || !KTPackedDib::Measure(*got, measures) || got->biWidth != frame.GetWidth() ||
        measures.rows != frame.GetHeight() || got->biBitCount != frame.GetBitCount() ||
        got->biSize < sizeof(BITMAPINFOHEADER) || got->biSize > std::max(storedFormatSize, sizeof(BITMAPINFOHEADER)))
        return false;
    const size_t headerSize = got->biSize;
    const size_t colours = got->biBitCount <= 8 ? std::min<size_t>(measures.colours, size_t(1) << got->biBitCount) : 0;
    const size_t behind = BitsOffset(*got, colours);
    // The platform says how many bytes of the frame it holds.
    size_t bytes = std::min<size_t>(size_t(measures.imageSize), size_t(frame.GetImageSize()));
    if (got->biSizeImage != 0)
        bytes = std::min<size_t>(bytes, got->biSizeImage);
    const auto* block = reinterpret_cast<const uint8_t*>(got);
    std::memcpy(frame.GetBits(), block + behind, bytes);
    if (frame.GetBitCount() <= 8)
        std::memcpy(frame.GetColourTable(), block + headerSize,
                    std::min(colours, (behind - headerSize) / sizeof(RGBQUAD)) * sizeof(RGBQUAD));
    return true;
}

size_t KTAVI::BitsOffset(const BITMAPINFOHEADER& got, size_t colours) const {
    const size_t masks = got.biCompression == BI_BITFIELDS ? 3 * sizeof(DWORD) : 0;
    const size_t behindTable = got.biSize + colours * sizeof(RGBQUAD) + masks;
    // A frame handed back in the stream's own format lies behind the format
    // as stored, whatever colour count that format claims.
    const bool ownFormat = (got.biCompression == BI_RGB || got.biCompression == BI_BITFIELDS) &&
                           got.biCompression == storedHeader.biCompression &&
                           got.biBitCount == storedHeader.biBitCount;
    return ownFormat ? std::max<size_t>(got.biSize, std::min(behindTable, storedFormatSize)) : behindTable;
}

bool KTAVI::ReadAudio(uint32_t position, uint8_t* buffer, uint32_t& bytes) {
    if (!reader || reader->GetBytesPerSample() == 0)
        return false;
    const uint32_t perSample = reader->GetBytesPerSample();
    return reader->Read(position / perSample, bytes / perSample, buffer, bytes);
}

const WAVEFORMATEX* KTAVI::GetAudioFormat() const { return reader ? &reader->GetFormat() : nullptr; }
