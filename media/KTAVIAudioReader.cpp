/*
 * Serves PCM sample ranges by reading whole stored blocks and keeping the blocks of the last fill.
 * The constructor derives the PCM format and, through MeasureBlocks, the samples one block gives;
 * while that stays -1, Read and GetSampleCount deliver nothing. Read copies from the cache and
 * calls Fill when the range is not held. Fill reads plain PCM straight into the cache, other
 * formats into a second buffer that Convert turns into PCM there. cacheFirst and cacheCount, both
 * in PCM samples, say which part of the cache is valid.
 */
#include "media/KTAVIAudioReader.h"

#include <vfw.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Larger values are cut to this limit, where a plain cast could turn them negative.
constexpr uint64_t LongMax = uint64_t(std::numeric_limits<LONG>::max());

// A range of the stream as the AVI library counts it.
LONG AsLong(uint64_t value) { return LONG(std::min(value, LongMax)); }

} // namespace

KTAVIAudioReader::KTAVIAudioReader(const WAVEFORMATEX& source, IAVIStream* stream, uint64_t storedBlocks)
    : source(source), stream(stream), storedBlocks(storedBlocks) {
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    pcm.nChannels = source.nChannels;
    pcm.nSamplesPerSec = source.nSamplesPerSec;
    pcm.wBitsPerSample = source.wBitsPerSample == 8 ? 8 : 16;
    // Kept in 32 bits for the check against 0xFFFF below: 40000 channels of 16 bits need 80000
    // bytes, which the 16-bit field would hold as 14464.
    const uint32_t blockAlign = uint32_t(pcm.nChannels) * pcm.wBitsPerSample / 8;
    pcm.nBlockAlign = uint16_t(blockAlign);
    const uint64_t byteRate = uint64_t(pcm.nBlockAlign) * pcm.nSamplesPerSec;
    pcm.nAvgBytesPerSec = DWORD(std::min<uint64_t>(byteRate, std::numeric_limits<DWORD>::max()));
    // A track without channels, rate or blocks, or faster than a byte rate
    // can say, delivers nothing.
    if (pcm.nChannels == 0 || pcm.nSamplesPerSec == 0 || source.nBlockAlign == 0 || byteRate > pcm.nAvgBytesPerSec ||
        blockAlign > 0xFFFF)
        return;
    // The library here finds no block of a stream that does not start at
    // block 0 (it compares the block it reads with the start, and gives up
    // the process), so such a track delivers nothing.
    if (AVIStreamStart(stream) != 0 || Length() == 0)
        return;
    MeasureBlocks();
}

KTAVIAudioReader::~KTAVIAudioReader() {
    if (converter)
        acmStreamClose(converter, 0);
}

bool KTAVIAudioReader::ReadsStraight() const {
    // With equal alignments one stored block is one PCM sample, which the 1 set in MeasureBlocks
    // and the byte size in Fill rely on.
    return source.wFormatTag == WAVE_FORMAT_PCM && source.wBitsPerSample == pcm.wBitsPerSample &&
           source.nBlockAlign == pcm.nBlockAlign;
}

void KTAVIAudioReader::MeasureBlocks() {
    if (ReadsStraight()) {
        samplesPerBlock = 1;
        return;
    }
    if (acmStreamOpen(&converter, nullptr, const_cast<WAVEFORMATEX*>(&source), &pcm, nullptr, 0, 0,
                      ACM_STREAMOPENF_NONREALTIME) != MMSYSERR_NOERROR) {
        // Fill and the destructor take a non-null handle for an open converter.
        converter = nullptr;
        return;
    }
    blocks.resize(source.nBlockAlign);
    LONG got = 0;
    if (AVIStreamRead(stream, 0, 1, blocks.data(), LONG(blocks.size()), &got, nullptr) != 0 || got <= 0)
        return;
    // The trial output lands in the cache, but cacheCount stays 0, so Holds never takes it for
    // track data.
    const uint32_t made = Convert(uint32_t(got));
    // A block that converts to 4048 bytes at 4 bytes a sample gives 1012 samples; less than one
    // whole sample leaves -1.
    if (made >= pcm.nBlockAlign && made / pcm.nBlockAlign <= uint32_t(std::numeric_limits<int32_t>::max()))
        samplesPerBlock = int32_t(made / pcm.nBlockAlign);
}

LONG KTAVIAudioReader::Length() const {
    // A negative length becomes 0 before the unsigned cast, which would otherwise make it huge and
    // let storedBlocks win.
    return LONG(std::min(uint64_t(std::max<LONG>(AVIStreamLength(stream), 0)), storedBlocks));
}

uint64_t KTAVIAudioReader::GetSampleCount() const {
    if (samplesPerBlock < 1)
        return 0;
    const LONG length = Length();
    return length > 0 ? uint64_t(length) * uint64_t(samplesPerBlock) : 0;
}

bool KTAVIAudioReader::Read(uint32_t first, uint32_t count, uint8_t* buffer, uint32_t& bytes) {
    const uint64_t wanted = uint64_t(count) * pcm.nBlockAlign;
    if (samplesPerBlock < 1 || count == 0 || wanted > bytes)
        return false;
    if (!Holds(first, count))
        Fill(first, count);
    // Fill may have failed or come up short at the track's end, so the start is checked again.
    if (first < cacheFirst || first - cacheFirst >= cacheCount)
        return false;
    const uint32_t skipped = first - cacheFirst;
    bytes = uint32_t(std::min<uint64_t>(wanted, uint64_t(cacheCount - skipped) * pcm.nBlockAlign));
    std::memcpy(buffer, cache.data() + size_t(skipped) * pcm.nBlockAlign, bytes);
    return true;
}

bool KTAVIAudioReader::Holds(uint32_t first, uint32_t count) const {
    return cacheCount != 0 && first >= cacheFirst && uint64_t(first) + count <= uint64_t(cacheFirst) + cacheCount;
}

void KTAVIAudioReader::Fill(uint32_t first, uint32_t count) {
    // Emptied first, so a failed read cannot leave old samples under a new cacheFirst.
    cacheCount = 0;
    const uint64_t perBlock = uint64_t(samplesPerBlock);
    // At 1012 samples a block, 1000 samples from 1500 on lie in blocks 1 and 2; cacheFirst becomes
    // 1012 and Read skips 488. The - 1 needs the count above 0 that Read ensures.
    const uint64_t firstBlock = first / perBlock, lastBlock = (uint64_t(first) + count - 1) / perBlock;
    const LONG length = Length();
    if (length <= 0 || firstBlock >= uint64_t(length))
        return;
    const uint64_t blockCount = std::min(lastBlock + 1, uint64_t(length)) - firstBlock;
    cacheFirst = uint32_t(firstBlock * perBlock);
    LONG got = 0;
    if (!converter) {
        const uint64_t size = blockCount * pcm.nBlockAlign;
        if (cache.size() < size)
            cache.assign(size_t(size), 0);
        if (AVIStreamRead(stream, AsLong(firstBlock), AsLong(blockCount), cache.data(), AsLong(size), &got, nullptr) ==
            0)
            cacheCount = uint32_t(std::max<LONG>(got, 0)) / pcm.nBlockAlign;
        return;
    }
    const uint64_t size = blockCount * source.nBlockAlign;
    if (blocks.size() < size)
        blocks.assign(size_t(size), 0);
    if (AVIStreamRead(stream, AsLong(firstBlock), AsLong(blockCount), blocks.data(), AsLong(size), &got, nullptr) ==
            0 &&
        got > 0)
        cacheCount = Convert(uint32_t(got)) / pcm.nBlockAlign;
}

uint32_t KTAVIAudioReader::Convert(uint32_t size) {
    DWORD made = 0;
    if (acmStreamSize(converter, size, &made, ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR || made == 0)
        return 0;
    // Growing may move the cache, so this comes before its address goes into the header.
    if (cache.size() < made)
        cache.assign(made, 0);
    ACMSTREAMHEADER header = {};
    header.cbStruct = sizeof header;
    header.pbSrc = blocks.data();
    header.cbSrcLength = size;
    header.pbDst = cache.data();
    header.cbDstLength = made;
    if (acmStreamPrepareHeader(converter, &header, 0) != MMSYSERR_NOERROR)
        return 0;
    // Every fill starts afresh: the blocks are whole, and need nothing from
    // the blocks converted before.
    const bool converted =
        acmStreamConvert(converter, &header, ACM_STREAMCONVERTF_BLOCKALIGN | ACM_STREAMCONVERTF_START) ==
        MMSYSERR_NOERROR;
    acmStreamUnprepareHeader(converter, &header, 0);
    return converted ? header.cbDstLengthUsed : 0;
}
