/*
 * Writes small AVI files with AviWriter into temporary files, opens them with KTAVI and checks the
 * frames, the frame time and the sound that come back. Picture tests go from Open to GetFrame and
 * then look at single pixels of the picture behind GetDIB, so a frame has to be fetched before its
 * pixels are read. Sound tests compare what ReadAudio delivers with the bytes the file was built
 * from or, for ADPCM, with the level of each block. The last two tests leave KTAVI out and put
 * KTAVIAudioReader on a stream wrapper that counts reads, which shows when the reader's cache was
 * used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "graphics/VRSDib.h"
#include "media/KTAVI.h"
#include "media/KTAVIAudioReader.h"
#include "tests/support/AviLibrary.h"
#include "tests/support/AviWriter.h"
#include "tests/support/CountingAviStream.h"
#include "tests/support/TempFile.h"

namespace {

using Avi = AviLibraryTest;

// RGBQUAD stores blue, green, red, so entry 2 is blue 40, green 50, red 60. Four entries are far
// fewer than the 256 an 8-bit picture can have, which lets a test see how the rest of the table is
// filled.
const std::vector<RGBQUAD> FourColours = {{0, 0, 0, 0}, {10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}};

// Within a block of 256 bytes the odd factor 7 gives each byte value once, and i / 256 shifts the
// next block by one: byte 0 is 0, byte 256 is 1. Sound read from a wrong position, even one off by
// exactly 256, therefore does not compare equal.
std::vector<uint8_t> Counting(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 7 + i / 256);
    return bytes;
}

// Three frames of a 3 x 2 picture whose pixels hold 1, 2 and 3.
std::vector<std::vector<uint8_t>> ThreeFrames(uint16_t depth) {
    return {AviFrame(3, 2, depth, 1), AviFrame(3, 2, depth, 2), AviFrame(3, 2, depth, 3)};
}

// The stream is given four colours, yet the format KTAVI reports counts 256: entry 2 is the stored
// one, and entry 200, which was never given, has a blue of 0.
TEST_F(Avi, EightBitFramesDecodeWithAFullColourTable) {
    const TempFile file(AviWriter().Video(AviVideoFormat(3, 2, 8, FourColours), ThreeFrames(8), 15, 1).Build(), ".avi");
    KTAVI avi;
    ASSERT_TRUE(avi.Open(file.Path().c_str(), 8));
    EXPECT_TRUE(avi.HasVideo());
    EXPECT_FALSE(avi.HasAudio());
    EXPECT_EQ(avi.GetAudioFormat(), nullptr);
    const BITMAPINFO* format = avi.GetFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->bmiHeader.biBitCount, 8);
    EXPECT_EQ(format->bmiHeader.biWidth, 3);
    EXPECT_EQ(format->bmiHeader.biClrUsed, 256u);
    EXPECT_EQ(format->bmiColors[2].rgbBlue, 40);
    EXPECT_EQ(format->bmiColors[200].rgbBlue, 0);
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        int32_t ms = 0;
        ASSERT_TRUE(avi.GetFrame(i, ms));
        EXPECT_EQ(ms, KTVideoStream::NoFrameTime);
        // Frame i was filled with i + 1, so the picture's last pixel tells which frame was
        // decoded.
        EXPECT_EQ(*avi.GetDIB()->PixelAddress(2, 1), i + 1);
    }
    int32_t ms = 0;
    // The three frames are 0 to 2; the first index behind them and a negative one both fail.
    EXPECT_FALSE(avi.GetFrame(3, ms));
    EXPECT_EQ(ms, KTVideoStream::NoFrameTime);
    EXPECT_FALSE(avi.GetFrame(-1, ms));
}

TEST_F(Avi, TwentyFourBitFramesDecodeWhateverTheDepthAskedFor) {
    const TempFile file(AviWriter().Video(AviVideoFormat(3, 2, 24), ThreeFrames(24), 15, 1).Build(), ".avi");
    for (int32_t depth : {8, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        KTAVI avi;
        // The depth given to Open does not convert a 24-bit stream: asked for 8, 16 or 32 bits, it
        // still comes out at 24.
        ASSERT_TRUE(avi.Open(file.Path().c_str(), depth));
        EXPECT_EQ(avi.GetFormat()->bmiHeader.biBitCount, 24);
        int32_t ms = 0;
        ASSERT_TRUE(avi.GetFrame(1, ms));
        EXPECT_EQ(avi.GetDIB()->PixelAddress(2, 1)[2], 2);
    }
}

TEST_F(Avi, TheFrameTimeIsTheRateDividedFirstThenTimesTheScale) {
    // A million is divided by the rate in whole numbers before the scale multiplies it: 1000000 /
    // 30000 is 33, times 1001 gives 33033, where multiplying first would give 33366. Rates of a
    // million and two million leave 1 and 0 microseconds, and both come out as ShortestFrame.
    const struct {
        uint32_t rate, scale;
        int32_t micros;
    } cases[] = {
        {15, 1, 66666},
        {30000, 1001, 33 * 1001},
        {25, 1, 40000},
        {1, 2, 2000000},
        {1000000, 1, KTVideoStream::ShortestFrame},
        {2000000, 1, KTVideoStream::ShortestFrame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " scale " << c.scale);
        const TempFile file(AviWriter().Video(AviVideoFormat(3, 2, 24), ThreeFrames(24), c.rate, c.scale).Build(),
                            ".avi");
        KTAVI avi;
        ASSERT_TRUE(avi.Open(file.Path().c_str(), 24));
        int32_t count = 0, micros = 0;
        avi.GetTiming(count, micros);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(micros, c.micros);
    }
}

TEST_F(Avi, APcmTrackIsReadByBytePosition) {
    const std::vector<uint8_t> sound = Counting(3000);
    const TempFile file(AviWriter()
                            .Video(AviVideoFormat(3, 2, 24), ThreeFrames(24), 10, 1)
                            .Audio(PcmFormat(1, 22050, 8), {std::vector<uint8_t>(sound.begin(), sound.begin() + 1000),
                                                            std::vector<uint8_t>(sound.begin() + 1000, sound.end())})
                            .Build(),
                        ".avi");
    KTAVI avi;
    ASSERT_TRUE(avi.Open(file.Path().c_str(), 24));
    ASSERT_TRUE(avi.HasAudio());
    const WAVEFORMATEX* format = avi.GetAudioFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format->nSamplesPerSec, 22050u);
    EXPECT_EQ(format->wBitsPerSample, 8);
    EXPECT_EQ(format->nBlockAlign, 1);
    EXPECT_EQ(avi.GetAudioLength(), 3000u);
    // One frame's sound: 22050 samples a second at 10 frames a second.
    EXPECT_EQ(avi.GetAudioBlockSamples(), 2205u);
    // Positions and counts are bytes, which for 8-bit mono are also samples. The sound lies in
    // chunks of 1000 and 2000 bytes, so the 100 bytes from 950 take 50 from each; from 2990 on 10
    // are left, and the call succeeds with its count cut to 10.
    const struct {
        uint32_t position, asked, got;
    } reads[] = {{0, 100, 100}, {950, 100, 100}, {2990, 100, 10}, {1234, 1, 1}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.position);
        std::vector<uint8_t> buffer(r.asked);
        // Goes in as the room in the buffer and comes back as the bytes delivered, so it has to be
        // set anew before each read.
        uint32_t bytes = r.asked;
        ASSERT_TRUE(avi.ReadAudio(r.position, buffer.data(), bytes));
        ASSERT_EQ(bytes, r.got);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + bytes, sound.begin() + r.position));
    }
    // 3000 is the first position behind the sound. A read that starts there fails, unlike one that
    // starts inside the sound and runs out.
    uint8_t byte = 0;
    uint32_t bytes = 1;
    EXPECT_FALSE(avi.ReadAudio(3000, &byte, bytes));
}

// Without video there is no frame rate to size the audio blocks by, so a fifteenth of a second
// serves: 8000 / 15 is 533 samples, rounded down. The length stays in bytes, 4000 for 1000 stereo
// samples of 4 bytes each.
TEST_F(Avi, AnAudioOnlyFileOpensWithBlocksOfAFifteenthOfASecond) {
    const TempFile file(AviWriter().Audio(PcmFormat(2, 8000, 16), {Counting(4000)}).Build(), ".avi");
    KTAVI avi;
    ASSERT_TRUE(avi.Open(file.Path().c_str(), 24));
    EXPECT_FALSE(avi.HasVideo());
    EXPECT_TRUE(avi.HasAudio());
    EXPECT_EQ(avi.GetFormat(), nullptr);
    EXPECT_EQ(avi.GetAudioBlockSamples(), 8000u / 15);
    EXPECT_EQ(avi.GetAudioLength(), 4000u);
    EXPECT_EQ(avi.GetAudioFormat()->nBlockAlign, 4);
    int32_t ms = 0;
    EXPECT_FALSE(avi.GetFrame(0, ms));
}

// RIFF pads a chunk of an odd size to an even one: the chunk behind an odd
// sound chunk starts behind its pad byte, and the pad is no sound.
TEST_F(Avi, OddSizedChunksOpenAndPlayWhole) {
    const struct {
        const char* name;
        std::vector<size_t> chunks;
    } cases[] = {
        {"an 801-byte chunk before an even one", {801, 400}},
        {"two odd chunks", {801, 799}},
        {"an odd chunk last in the movie list", {400, 801}},
        {"three one-byte chunks", {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<uint8_t>> chunks;
        std::vector<uint8_t> sound;
        for (size_t i = 0; i < c.chunks.size(); ++i) {
            // Each chunk gets a value of its own, 0x10, 0x11 and so on, so a pad byte taken for
            // sound or a byte lost at a chunk border breaks the comparison.
            chunks.emplace_back(c.chunks[i], uint8_t(0x10 + i));
            sound.insert(sound.end(), chunks.back().begin(), chunks.back().end());
        }
        AviWriter writer;
        writer.Video(AviVideoFormat(3, 2, 8, FourColours), ThreeFrames(8), 15, 1).Audio(PcmFormat(1, 8000, 8), chunks);
        const TempFile file(writer.Build(), ".avi");
        KTAVI avi;
        ASSERT_TRUE(avi.Open(file.Path().c_str(), 8));
        int32_t ms = 0;
        ASSERT_TRUE(avi.GetFrame(2, ms));
        EXPECT_EQ(*avi.GetDIB()->PixelAddress(2, 1), 3);
        ASSERT_EQ(avi.GetAudioLength(), sound.size());
        // Room for ten bytes more than the sound, so a read that went on too far would show in the
        // count it returns.
        std::vector<uint8_t> read(sound.size() + 10);
        uint32_t bytes = uint32_t(read.size());
        ASSERT_TRUE(avi.ReadAudio(0, read.data(), bytes));
        ASSERT_EQ(bytes, sound.size());
        EXPECT_TRUE(std::equal(sound.begin(), sound.end(), read.begin()));
    }
}

// A stream stored top down (its height negative) keeps its top row on top in
// the bottom-up frame.
TEST_F(Avi, ATopDownStreamsFramesStandTheRightWayUp) {
    // Both rows start as 0x22; the 9 pixel bytes of the first stored row are then set to 0x11, and
    // DIB padding fills that row to 12 bytes. Were the negative height ignored, the two values
    // would come back swapped.
    std::vector<uint8_t> frame = AviFrame(3, 2, 24, 0x22);
    std::fill(frame.begin(), frame.begin() + 9, uint8_t(0x11)); // the first row stored: the top one
    const TempFile file(AviWriter().Video(AviVideoFormat(3, -2, 24), {frame}, 15, 1).Build(), ".avi");
    KTAVI avi;
    ASSERT_TRUE(avi.Open(file.Path().c_str(), 24));
    int32_t ms = 0;
    ASSERT_TRUE(avi.GetFrame(0, ms));
    EXPECT_EQ(*avi.GetDIB()->PixelAddress(0, 0), 0x11);
    EXPECT_EQ(*avi.GetDIB()->PixelAddress(0, 1), 0x22);
}

// The platform's decompressors give no 24-bit frames of a 32-bit stream.
TEST_F(Avi, FramesThatCannotBeHadAtTwentyFourBitsComeInTheStreamsOwnFormat) {
    // Open does not fail when the 24 bits asked for cannot be had but falls back to the stored
    // depth, so a caller has to take the bit count from GetFormat and not from its own request.
    const TempFile file(AviWriter().Video(AviVideoFormat(3, 2, 32), ThreeFrames(32), 15, 1).Build(), ".avi");
    KTAVI avi;
    ASSERT_TRUE(avi.Open(file.Path().c_str(), 24));
    EXPECT_EQ(avi.GetFormat()->bmiHeader.biBitCount, 32);
    int32_t ms = 0;
    ASSERT_TRUE(avi.GetFrame(2, ms));
    EXPECT_EQ(avi.GetDIB()->PixelAddress(2, 1)[1], 3);
}

// IMA ADPCM blocks of 256 bytes, each of a level of its own.
constexpr uint16_t AdpcmBlock = 256;
// Block i stands at 1000 * i, so a decoded sample names its block: 2000 is the third. The level
// has to fit in 16 signed bits, which leaves room for 33 blocks.
constexpr int16_t LevelStep = 1000;

// Builds a file of sound alone, one chunk for each block.
std::vector<uint8_t> AdpcmFile(int blocks) {
    std::vector<std::vector<uint8_t>> chunks;
    for (int i = 0; i < blocks; ++i)
        chunks.push_back(ImaAdpcmBlock(AdpcmBlock, int16_t(LevelStep * i)));
    return AviWriter().Audio(ImaAdpcmFormat(22050, AdpcmBlock), chunks).Build();
}

TEST_F(Avi, AnAdpcmTrackIsReadAsPcmOfTheLengthItReports) {
    const TempFile file(AdpcmFile(4), ".avi");
    KTAVI avi;
    ASSERT_TRUE(avi.Open(file.Path().c_str(), 24));
    const WAVEFORMATEX* format = avi.GetAudioFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format->wBitsPerSample, 16);
    EXPECT_EQ(format->nBlockAlign, 2);
    EXPECT_EQ(format->nAvgBytesPerSec, 44100u);
    const uint32_t perBlock = ImaAdpcmSamplesPerBlock(AdpcmBlock);
    // The length is that of the converted sound, four blocks of perBlock samples at 2 bytes each,
    // and not the 4 * 256 bytes stored.
    ASSERT_EQ(avi.GetAudioLength(), 4 * perBlock * 2);
    // Filled with -1, a level no block has, so a sample the read left out fails the comparison
    // below.
    std::vector<int16_t> samples(4 * perBlock + 10, -1);
    uint32_t bytes = uint32_t(samples.size() * 2);
    ASSERT_TRUE(avi.ReadAudio(0, reinterpret_cast<uint8_t*>(samples.data()), bytes));
    EXPECT_EQ(bytes, avi.GetAudioLength());
    for (uint32_t i = 0; i < 4 * perBlock; i += 101)
        EXPECT_EQ(samples[i], LevelStep * int32_t(i / perBlock)) << "sample " << i;
    // From the middle of a block: the whole block is converted, the rest cut off.
    bytes = 4;
    // Sample 2 * perBlock + 7 lies in the third block, doubled because ReadAudio takes bytes. The
    // answer is that block's level, 2000, and the 4 bytes asked for are two samples.
    ASSERT_TRUE(avi.ReadAudio(2 * (2 * perBlock + 7), reinterpret_cast<uint8_t*>(samples.data()), bytes));
    EXPECT_EQ(bytes, 4u);
    EXPECT_EQ(samples[0], 2 * LevelStep);
}

// The real audio stream of the file, under a wrapper that counts its reads.
struct CountedTrack {
    // A step that fails leaves its pointer null and the steps that need it are skipped, so a test
    // has to check stream before it uses the track.
    explicit CountedTrack(const std::string& path) {
        if (AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr) == 0)
            AVIFileGetStream(file, &stream, streamtypeAUDIO, 0);
        // AVIStreamReadFormat takes the room in the buffer through this variable and writes the
        // size back to it.
        LONG size = sizeof format;
        if (stream)
            AVIStreamReadFormat(stream, 0, format, &size);
        counting = std::make_unique<CountingAviStream>(stream);
    }
    // The stream goes before the file it came from. The unique_ptr member keeps the struct from
    // being copied, so each interface is released once.
    ~CountedTrack() {
        if (stream)
            AVIStreamRelease(stream);
        if (file)
            AVIFileRelease(file);
    }
    // Valid as long as the track lives. Codec bytes behind the WAVEFORMATEX, as ADPCM has them,
    // can be reached through this reference but are left behind when the struct is copied.
    const WAVEFORMATEX& Format() const { return *reinterpret_cast<const WAVEFORMATEX*>(format); }

    PAVIFILE file = nullptr;
    PAVISTREAM stream = nullptr;
    // Room for a WAVEFORMATEX and the extra bytes of a compressed format, aligned so that the
    // buffer may be read as that struct.
    alignas(WAVEFORMATEX) uint8_t format[64] = {};
    std::unique_ptr<CountingAviStream> counting;
};

TEST_F(Avi, ACachedReadTouchesNeitherTheStreamNorTheConverter) {
    const std::vector<uint8_t> sound = Counting(2000);
    const TempFile pcmFile(AviWriter().Audio(PcmFormat(1, 8000, 8), {sound}).Build(), ".avi");
    const TempFile adpcmFile(AdpcmFile(6), ".avi");
    for (const TempFile* file : {&pcmFile, &adpcmFile}) {
        SCOPED_TRACE(file == &pcmFile ? "PCM" : "IMA ADPCM");
        CountedTrack track(file->Path());
        ASSERT_NE(track.stream, nullptr);
        // Declared after the track and so destroyed before it: the stream the reader was given
        // outlives the reader.
        KTAVIAudioReader reader(track.Format(), track.counting.get());
        ASSERT_GT(reader.GetSamplesPerBlock(), 0);
        const uint32_t perSample = reader.GetBytesPerSample();
        std::vector<uint8_t> first(600 * perSample), again(600 * perSample);
        uint32_t bytes = uint32_t(first.size());
        // Taken once the reader exists, so that reads made while constructing it do not count.
        const int before = track.counting->reads;
        // Samples 100 to 699 come in with a single stream read, for ADPCM as well, though they may
        // span several blocks.
        ASSERT_TRUE(reader.Read(100, 600, first.data(), bytes));
        EXPECT_EQ(track.counting->reads, before + 1);
        // Within what the first read brought in: nothing is read or converted again.
        bytes = 300 * perSample;
        ASSERT_TRUE(reader.Read(150, 300, again.data(), bytes));
        EXPECT_EQ(track.counting->reads, before + 1);
        // Sample 150 stands 50 samples into the first buffer, which began at sample 100.
        EXPECT_TRUE(std::equal(again.begin(), again.begin() + bytes, first.begin() + 50 * perSample));
        // PCM alone can be compared with the bytes the file was built from: at one byte a sample,
        // sample 100 is byte 100.
        if (file == &pcmFile) {
            EXPECT_TRUE(std::equal(first.begin(), first.end(), sound.begin() + 100));
        }
        // Past it: the cache is filled anew.
        bytes = 10 * perSample;
        ASSERT_TRUE(reader.Read(1500, 10, again.data(), bytes));
        EXPECT_EQ(track.counting->reads, before + 2);
        // A buffer too small for the count is refused before anything is read.
        bytes = 5 * perSample;
        EXPECT_FALSE(reader.Read(0, 10, again.data(), bytes));
        EXPECT_EQ(track.counting->reads, before + 2);
    }
}

TEST_F(Avi, ATrackThatCannotBeConvertedDeliversNothing) {
    const TempFile file(AviWriter().Audio(PcmFormat(1, 8000, 8), {Counting(100)}).Build(), ".avi");
    CountedTrack track(file.Path());
    ASSERT_NE(track.stream, nullptr);
    // The stream stays a readable PCM one and the tag alone is changed, so what fails below fails
    // because of the format.
    WAVEFORMATEX unknown = track.Format();
    unknown.wFormatTag = 0x7777;
    KTAVIAudioReader reader(unknown, track.counting.get());
    // With -1 the reader tells that it cannot serve the format. The sample count is then 0 and a
    // read fails, although the stream holds 100 samples and the buffer has room for those asked
    // for.
    EXPECT_EQ(reader.GetSamplesPerBlock(), -1);
    EXPECT_EQ(reader.GetSampleCount(), 0u);
    uint8_t buffer[16] = {};
    uint32_t bytes = sizeof buffer;
    EXPECT_FALSE(reader.Read(0, 8, buffer, bytes));
}

} // namespace
