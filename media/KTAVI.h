#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <windows.h>
#include <vfw.h>

#include "graphics/VRSDib.h"
#include "media/KTAVIAudioReader.h"
#include "media/KTVideoStream.h"

// An AVI file read through the platform's AVI file library: its first video
// stream, decompressed frame by frame into the frame DIB, and its first
// audio stream, delivered as PCM by the audio reader. The library is
// initialised at start-up.
//
// The sound track always speaks PCM: GetAudioFormat is the PCM format the
// reader delivers, and GetAudioLength and ReadAudio's positions count PCM
// bytes, whatever the stored format; the reader maps them to the stored
// blocks. A file with a stream whose rate or scale is 0, or whose sound
// has a block alignment of 0, does not open.
class KTAVI : public KTVideoStream {
public:
    KTAVI() = default;
    KTAVI(const KTAVI&) = delete;
    KTAVI& operator=(const KTAVI&) = delete;
    ~KTAVI() override;

    // Opens the file for reading and takes its first video and first audio
    // stream whose information reads; false when it has neither, or its
    // video frames cannot be had uncompressed. The depth asked for has no
    // effect: 8-bit streams give 8-bit frames, others 24-bit ones where the
    // decompressor can, else frames in the stream's own format.
    bool Open(const char* path, int32_t depth);
    void Close() override;
    bool HasVideo() const override { return video != nullptr; }
    bool HasAudio() const override { return audio != nullptr; }
    // The file's length in frames and (1000000 / rate) x scale
    // microseconds a frame, the division first.
    void GetTiming(int32_t& frameCount, int32_t& microsecondsPerFrame) const override;
    // The frame DIB's header, with a colour table of 256 entries for
    // frames of up to 8 bits.
    const BITMAPINFO* GetFormat() const override;
    // No frame has a time of its own.
    bool GetFrame(int32_t index, int32_t& milliseconds) override;
    const VRSDib* GetDIB() const override { return &frame; }

    // Copies PCM bytes of the sound track from the byte position into the
    // buffer of `bytes` bytes; `bytes` becomes how many were copied.
    bool ReadAudio(uint32_t position, uint8_t* buffer, uint32_t& bytes);
    // The PCM format of the sound track; null without one.
    const WAVEFORMATEX* GetAudioFormat() const;
    // PCM bytes of the sound track.
    uint32_t GetAudioLength() const { return audioLength; }
    // The audio stream's information; zeroed without one.
    const AVISTREAMINFOA& GetAudioStreamInfo() const { return audioInfo; }
    // PCM samples of sound for one video frame, or a fifteenth of a second
    // without video.
    uint32_t GetAudioBlockSamples() const { return audioBlockSamples; }

private:
    struct FileRelease {
        void operator()(IAVIFile* file) const;
    };
    struct StreamRelease {
        void operator()(IAVIStream* stream) const;
    };
    struct FrameClose {
        void operator()(IGetFrame* frames) const;
    };
    using StreamHandle = std::unique_ptr<IAVIStream, StreamRelease>;

    // Whether no stream has a rate or a scale of 0 (nor more streams than
    // the library opens).
    bool EveryStreamHasARate() const;
    // The first stream of the type whose information reads.
    StreamHandle TakeStream(DWORD type, AVISTREAMINFOA& info);
    bool OpenAudio();
    bool OpenVideo();
    // Whether the stored frame, when it is pixels, is no larger than the
    // file, frames of a fixed size are whole frames of pixels, and a coded
    // frame claims no more colours than its depth has.
    bool FitsTheFile(const BITMAPINFOHEADER& stored) const;
    // Where the rows of a frame the platform handed back start, behind its
    // header and the colours it holds.
    size_t BitsOffset(const BITMAPINFOHEADER& got, size_t colours) const;
    // Asks for frames in the format; true, with the frame DIB made in it,
    // when the decompressor gives them.
    bool AskFrames(std::vector<uint8_t> format);

    std::unique_ptr<IAVIFile, FileRelease> file;
    AVIFILEINFOA fileInfo = {};
    StreamHandle video;
    StreamHandle audio;
    AVISTREAMINFOA videoInfo = {};
    AVISTREAMINFOA audioInfo = {};
    std::unique_ptr<IGetFrame, FrameClose> frames;
    VRSDib frame;
    std::vector<uint8_t> storedAudioFormat;
    std::unique_ptr<KTAVIAudioReader> reader;
    uint32_t audioLength = 0;
    uint32_t audioBlockSamples = 0;
    uint64_t fileSize = 0;
    // The bytes of the video's stored format, behind which a frame the
    // platform hands back unconverted lies.
    size_t storedFormatSize = 0;
    BITMAPINFOHEADER storedHeader = {};
    // The sound blocks the file's index stores.
    uint64_t storedAudioBlocks = 0;
};
