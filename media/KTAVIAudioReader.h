#pragma once
#include <cstdint>
#include <vector>

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

struct IAVIStream;

// The sound track of an AVI file delivered as PCM, a range of samples at a
// time, through a cache of whole source blocks. PCM of 8 or 16 bits is read
// straight into the cache; every other format is converted block by block
// with the audio compression manager. Samples are PCM samples throughout
// (one per channel set); the reader maps them to the source's blocks.
//
// How many PCM samples one source block gives is measured once, by
// converting the first block; a track that cannot be converted delivers
// nothing.
class KTAVIAudioReader {
public:
    // Neither the format (with its extra bytes) nor the stream is owned:
    // both outlive the reader.
    // No block past the stored blocks (those the file's index holds) is
    // read, whatever length the stream claims: the library faults on a read
    // past its index.
    KTAVIAudioReader(const WAVEFORMATEX& source, IAVIStream* stream, uint64_t storedBlocks = UINT64_MAX);
    KTAVIAudioReader(const KTAVIAudioReader&) = delete;
    KTAVIAudioReader& operator=(const KTAVIAudioReader&) = delete;
    ~KTAVIAudioReader();

    // Copies `count` PCM samples from `first` on into the buffer, which
    // holds `bytes` bytes; `bytes` becomes how many were copied, fewer at
    // the end of the track. False when the buffer is too small, nothing is
    // left from `first` on, or the reader delivers nothing.
    bool Read(uint32_t first, uint32_t count, uint8_t* buffer, uint32_t& bytes);


    // The PCM format delivered: the source's channels and rate, 8 bits for
    // an 8-bit source, else 16.
    const WAVEFORMATEX& GetFormat() const { return pcm; }
    uint32_t GetBytesPerSample() const { return pcm.nBlockAlign; }
    // PCM samples one source block gives; -1 when the reader delivers nothing.
    int32_t GetSamplesPerBlock() const { return samplesPerBlock; }
    // The PCM samples of the whole track.
    uint64_t GetSampleCount() const;

private:
    bool ReadsStraight() const;
    void MeasureBlocks();
    bool Holds(uint32_t first, uint32_t count) const;
    // Fills the cache with the whole blocks that hold the range.
    void Fill(uint32_t first, uint32_t count);
    // The blocks that can be read: no more than the file stores.
    LONG Length() const;
    // Converts the source bytes into the cache; the PCM bytes made.
    uint32_t Convert(uint32_t size);

    const WAVEFORMATEX& source;
    IAVIStream* stream;
    WAVEFORMATEX pcm = {};
    int32_t samplesPerBlock = -1;
    uint64_t storedBlocks;
    HACMSTREAM converter = nullptr;
    std::vector<uint8_t> cache;
    std::vector<uint8_t> blocks; // source bytes on their way to the converter
    uint32_t cacheFirst = 0;
    uint32_t cacheCount = 0;
};
