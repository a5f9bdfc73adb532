/*
 * Checks VRSResourceWaveSource, which finds the format and the samples of a RIFF wave inside a
 * resource and lends out pieces of the data. Open reads the chunk headers and releases its lock;
 * after that LockData and UnlockData are used in pairs for each piece. MemoryResourceBlocks stands
 * in for the resource, counts open locks, records the ranges asked for and can be told to fail.
 * Most of the header rules are in the table of open cases, where small edits to a valid wave
 * decide whether it opens.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <vector>

#include "foundation/KTAutoPtr.h"
#include "media/VRSResourceWaveSource.h"
#include "tests/support/MemoryResourceBlocks.h"
#include "tests/support/ResourceWriter.h"
#include "tests/support/WaveWriter.h"

namespace {

struct OpenCase {
    const char* name;
    // The length is compared only when the wave opens, so the refused cases leave it at 0.
    std::vector<uint8_t> bytes;
    bool opens;
    uint32_t dataLength = 0;
};

std::vector<uint8_t> WithByte(std::vector<uint8_t> bytes, size_t at, uint8_t value) {
    // Works on its own copy, and at() throws if the offset lies outside the bytes.
    bytes.at(at) = value;
    return bytes;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// The format's fields at their offsets in a "fmt " chunk that starts at byte 20.
constexpr size_t Channels = 22, Rate = 24, ByteRate = 28, BlockAlign = 32;

// The samples start at 44: 12 bytes of RIFF header, 8 of chunk header, 16 of format and 8 of data
// header. They count up from 0, so a sample's value is its position.
std::vector<uint8_t> Plain() { return WaveWriter().Format(1, 8000, 8).Data(CountingBytes(100)).Bytes(); }

// The width is the size of the field in bytes, 2 or 4, so the whole field becomes 0 and its
// neighbours stay valid.
std::vector<uint8_t> ZeroAt(size_t at, size_t width) {
    std::vector<uint8_t> bytes = Plain();
    for (size_t i = 0; i < width; ++i)
        bytes.at(at + i) = 0;
    return bytes;
}

std::vector<OpenCase> OpenCases() {
    // Puts the data header at 36 + 8 + 600 = 644, past the 512 bytes in which it has to be found.
    const std::vector<uint8_t> pad(600);
    // The format must come before the data, and other chunks between them are stepped over, with a
    // pad byte after an odd size. Setting byte 7, the top byte of the little-endian RIFF size,
    // adds 16 MB to it. The cut to 30 bytes ends inside the format, which runs to byte 36.
    return {
        {"a 16-byte format", Plain(), true, 100},
        {"an 18-byte format", WaveWriter().Format(2, 22050, 16, 18).Data(CountingBytes(40)).Bytes(), true, 40},
        {"a LIST chunk between the format and the data",
         WaveWriter().Format(1, 8000, 8).Chunk("LIST", {1, 2, 3, 4}).Data(CountingBytes(10)).Bytes(), true, 10},
        {"an odd-sized chunk, then its pad byte, before the data",
         WaveWriter().Format(1, 8000, 8).Chunk("LIST", {1, 2, 3}).Data(CountingBytes(10)).Bytes(), true, 10},
        {"the data before the format", WaveWriter().Data(CountingBytes(10)).Format(1, 8000, 8).Bytes(), false},
        {"no data chunk", WaveWriter().Format(1, 8000, 8).Bytes(), false},
        {"no format chunk", WaveWriter().Data(CountingBytes(10)).Bytes(), false},
        {"the data header after byte 512",
         WaveWriter().Format(1, 8000, 8).Chunk("junk", pad).Data(CountingBytes(10)).Bytes(), false},
        {"not RIFF", WithByte(Plain(), 0, 'X'), false},
        {"not WAVE", WithByte(Plain(), 8, 'X'), false},
        {"a RIFF size beyond the resource", WithByte(Plain(), 7, 1), false},
        {"shorter than the RIFF header", Cut(Plain(), 11), false},
        {"a format chunk past the resource", Cut(Plain(), 30), false},
        {"no channels", ZeroAt(Channels, 2), false},
        {"no sample rate", ZeroAt(Rate, 4), false},
        {"no byte rate", ZeroAt(ByteRate, 4), false},
        {"no block alignment", ZeroAt(BlockAlign, 2), false},
        // A size of 0xFFFFFFF8 would bring a 32-bit position back to the chunk itself.
        {"a chunk size that wraps",
         WaveWriter().Format(1, 8000, 8).ChunkHeader("junk", 0xFFFFFFF8).Data(CountingBytes(10)).Bytes(), false},
        // The data chunk claims 50 bytes, the RIFF size allows them, the resource holds 20.
        {"a data chunk longer than the resource",
         [] {
             std::vector<uint8_t> bytes = WaveWriter().Format(1, 8000, 8).ChunkHeader("data", 50).Bytes();
             bytes.resize(bytes.size() + 20, 7);
             // The 44 header bytes and 20 samples make 64, so the RIFF size becomes 56, which fits
             // its low byte. It must agree with the resource, as a larger one is refused, and the
             // data length is then cut from 50 to 20.
             bytes[4] = uint8_t(bytes.size() - 8);
             return bytes;
         }(),
         true, 20},
    };
}

} // namespace

TEST(ResourceWaveSource, OpensOnlyAWaveWhoseHeaderFitsTheFirst512Bytes) {
    for (const OpenCase& c : OpenCases()) {
        MemoryResourceBlocks blocks(c.bytes);
        blocks.type = MemoryResourceBlocks::WaveSound;
        VRSResourceWaveSource source(blocks, MemoryResourceBlocks::Resource);
        EXPECT_EQ(source.Open(), c.opens) << c.name;
        if (c.opens) {
            EXPECT_EQ(source.GetDataLength(), c.dataLength) << c.name;
        } else {
            EXPECT_EQ(source.GetFormat(), nullptr) << c.name;
        }
        // Holds after success as well, so the format returned by GetFormat cannot depend on a
        // block that is still locked.
        EXPECT_EQ(blocks.locked, 0) << c.name << ": the header block is unlocked";
    }
}

TEST(ResourceWaveSource, KeepsAtLeast18FormatBytesWithTheExtraSizeClearedForPcm) {
    MemoryResourceBlocks blocks(WaveWriter().Format(2, 22050, 16, 18).Data(CountingBytes(8)).Bytes());
    VRSResourceWaveSource source(blocks, MemoryResourceBlocks::Resource);
    ASSERT_TRUE(source.Open());
    // WAVEFORMATEX is 18 bytes long and ends with cbSize. PCM has no extra bytes, so a stored
    // cbSize must not reach code that would use it as a length.
    const WAVEFORMATEX* format = source.GetFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format->nChannels, 2);
    EXPECT_EQ(format->nSamplesPerSec, 22050u);
    EXPECT_EQ(format->nBlockAlign, 4);
    EXPECT_EQ(format->cbSize, 0) << "the stored extra size 0x5A5A is cleared";

    // Here the format chunk ends before cbSize. The next two bytes in the resource are the start
    // of the data chunk's name, and reading 18 bytes regardless would take them for the extra
    // size.
    MemoryResourceBlocks shortFormat(Plain());
    VRSResourceWaveSource sixteen(shortFormat, MemoryResourceBlocks::Resource);
    ASSERT_TRUE(sixteen.Open());
    EXPECT_EQ(sixteen.GetFormat()->cbSize, 0) << "a 16-byte format gets an extra size of 0";
    sixteen.Close();
    EXPECT_EQ(sixteen.GetFormat(), nullptr);
}

TEST(ResourceWaveSource, GivesEightBuffersOfOneSecond) {
    MemoryResourceBlocks blocks(WaveWriter().Format(2, 11025, 16).Data(CountingBytes(8)).Bytes());
    VRSResourceWaveSource source(blocks, MemoryResourceBlocks::Resource);
    ASSERT_TRUE(source.Open());
    int32_t count = 0;
    uint32_t size = 0;
    source.GetBuffering(count, size);
    EXPECT_EQ(count, 8);
    // 11025 samples of 2 channels and 2 bytes make 44100 bytes a second. The wave holds only 8
    // bytes, so the size follows the format and not the data length.
    EXPECT_EQ(size, 44100u);
}

TEST(ResourceWaveSource, LendsTheDataFromAPositionAndOnlyWhatRemains) {
    MemoryResourceBlocks blocks(Plain());
    VRSResourceWaveSource source(blocks, MemoryResourceBlocks::Resource);
    ASSERT_TRUE(source.Open());
    const uint8_t* data = nullptr;
    // Passed in as the length wanted and changed to the length lent, so it is set again before
    // each call.
    uint32_t length = 30;
    uint32_t handle = source.LockData(10, data, length);
    ASSERT_NE(handle, VRSWaveSource::NoData);
    EXPECT_EQ(length, 30u);
    EXPECT_EQ(data[0], 10) << "the sample at position 10";
    EXPECT_EQ(blocks.asked.back(), std::make_pair(44u + 10u, 30u)) << "data offset + position";
    source.UnlockData(handle);

    length = 30;
    // Of the 100 bytes, 10 are left from position 90, so the request for 30 is shortened and does
    // not fail.
    handle = source.LockData(90, data, length);
    ASSERT_NE(handle, VRSWaveSource::NoData);
    EXPECT_EQ(length, 10u) << "near the end only the bytes that remain";
    EXPECT_EQ(data[9], 99);
    source.UnlockData(handle);

    length = 30;
    EXPECT_EQ(source.LockData(100, data, length), VRSWaveSource::NoData) << "at the end";
    // Set only now, because Open has to lock a block itself to read the header.
    blocks.failLocks = true;
    length = 30;
    EXPECT_EQ(source.LockData(0, data, length), VRSWaveSource::NoData) << "a block that cannot be loaded";
    // Neither the request at the end nor the failed lock returns a handle to unlock, so no lock
    // may be left behind.
    EXPECT_EQ(blocks.locked, 0);
}

TEST(ResourceWaveSource, ACloneIsANewUnopenedSourceOverTheSameResource) {
    MemoryResourceBlocks blocks(Plain());
    VRSResourceWaveSource source(blocks, MemoryResourceBlocks::Resource);
    ASSERT_TRUE(source.Open());
    // The caller owns the clone, and KTAutoPtr deletes it. The clone does not take over the opened
    // state, so it has no format until its own Open, even though the first source is still open.
    KTAutoPtr<VRSWaveSource> clone(source.Clone());
    EXPECT_EQ(clone->GetFormat(), nullptr);
    ASSERT_TRUE(clone->Open());
    EXPECT_EQ(clone->GetDataLength(), 100u);
}
