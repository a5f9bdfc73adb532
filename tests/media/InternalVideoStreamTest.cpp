/*
 * Checks VRSInternalVideoStream, which plays a sequence stored in a resource, against sequences
 * built in memory and served by MemoryResourceBlocks. The tests open a stream, then read its
 * frames, timing, format and mask, and see what is left after a failed Open or a Close. Stored
 * times are in microseconds, while GetFrame answers in milliseconds and GetTiming in microseconds.
 * The block object counts its locks, which shows whether a failed Open gave back what it took.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/VRSDib.h"
#include "media/VRSInternalVideoStream.h"
#include "tests/support/ByteEdits.h"
#include "tests/support/MemoryResourceBlocks.h"
#include "tests/support/SequenceWriter.h"

namespace {

// Combined with a table index to name the transparent colour by its entry, so PaletteIndexKey | 1
// makes entry 1 transparent. The streams opened with -1 have no key.
constexpr int32_t PaletteIndexKey = 0x01000000;

// A 4 x 2 8-bit sequence whose frames carry the stored times given.
std::vector<uint8_t> Sequence(const std::vector<int32_t>& times, int32_t duration = 66666) {
    SequenceWriter writer(4, 2, 8);
    writer.ColoursUsed(2).Colours({{0, 0, 0, 0}, {255, 255, 255, 0}}).FrameDuration(duration);
    // Each frame stores just the pixel at (0, 0), as 0 for even frames and 1 for odd ones, so
    // neighbouring frames can be told apart.
    for (size_t i = 0; i < times.size(); ++i)
        writer.Frame(times[i]).Raw({0, 0, 1, 1}, {uint8_t(i % 2)});
    return writer.Build();
}

TEST(InternalVideoStream, AFrameReportsItsStoredTimeInMillisecondsOrNone) {
    // The division truncates, so 1500 gives 1, and a result of 0 is raised to 1, as for 999 and 0.
    // A negative time means none.
    const std::vector<int32_t> times = {-1, 40000, 999, 0, -7, 1500};
    const std::vector<int32_t> reported = {KTVideoStream::NoFrameTime, 40, 1, 1, KTVideoStream::NoFrameTime, 1};
    MemoryResourceBlocks blocks(Sequence(times));
    VRSInternalVideoStream stream(blocks, MemoryResourceBlocks::Resource, -1);
    ASSERT_TRUE(stream.Open());
    for (size_t i = 0; i < times.size(); ++i) {
        SCOPED_TRACE(times[i]);
        // A value no frame should report, so a call that forgets to set the time is noticed.
        int32_t ms = 12345;
        ASSERT_TRUE(stream.GetFrame(int32_t(i), ms));
        EXPECT_EQ(ms, reported[i]);
        EXPECT_EQ(*stream.GetDIB()->PixelAddress(0, 0), i % 2);
    }
    int32_t ms = 0;
    // Six frames have the indices 0 to 5, so 6 is the first one refused.
    EXPECT_FALSE(stream.GetFrame(int32_t(times.size()), ms));
    EXPECT_EQ(ms, KTVideoStream::NoFrameTime);
}

TEST(InternalVideoStream, TheTimingIsTheSequencesWithAFloorOfAMillisecond) {
    const struct {
        int32_t stored, micros;
    } cases[] = {{66666, 66666},
                 {40000, 40000},
                 {999, KTVideoStream::ShortestFrame},
                 {0, KTVideoStream::ShortestFrame},
                 {-1, KTVideoStream::ShortestFrame}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The frames carry no times of their own, so the duration can only come from the sequence
        // header.
        MemoryResourceBlocks blocks(Sequence({-1, -1, -1}, c.stored));
        VRSInternalVideoStream stream(blocks, MemoryResourceBlocks::Resource, -1);
        ASSERT_TRUE(stream.Open());
        int32_t count = 0, micros = 0;
        stream.GetTiming(count, micros);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(micros, c.micros);
    }
}

TEST(InternalVideoStream, TheFormatIsTheSequencesAndTheMaskComesWithAKey) {
    MemoryResourceBlocks blocks(Sequence({-1}));
    VRSInternalVideoStream plain(blocks, MemoryResourceBlocks::Resource, -1);
    ASSERT_TRUE(plain.Open());
    EXPECT_TRUE(plain.HasVideo());
    EXPECT_FALSE(plain.HasAudio());
    EXPECT_EQ(plain.GetFormat()->bmiHeader.biWidth, 4);
    EXPECT_EQ(plain.GetFormat()->bmiColors[1].rgbRed, 255);
    EXPECT_EQ(plain.GetMask(), nullptr);
    // Opened over the same blocks while the plain stream is still open, so the two must not
    // disturb each other.
    VRSInternalVideoStream keyed(blocks, MemoryResourceBlocks::Resource, PaletteIndexKey | 1);
    ASSERT_TRUE(keyed.Open());
    ASSERT_NE(keyed.GetMask(), nullptr);
    EXPECT_EQ(keyed.GetMask()->GetBitCount(), 1);
    EXPECT_EQ(keyed.GetMask()->GetWidth(), 4);
}

TEST(InternalVideoStream, WhatIsNotASequenceFailsAndLeavesTheReaderClosed) {
    const std::vector<uint8_t> valid = Sequence({-1, -1});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The second case claims 1000 frames while the index holds 2, so Open must compare the count
    // with the data before relying on it.
    const Case cases[] = {
        {"not a sequence", std::vector<uint8_t>(200, 'x')},
        {"a frame count past the index", With32(valid, SequenceWriter::FrameCountField, 1000)},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryResourceBlocks blocks(c.bytes);
        VRSInternalVideoStream stream(blocks, MemoryResourceBlocks::Resource, -1);
        EXPECT_FALSE(stream.Open());
        EXPECT_EQ(stream.GetFormat(), nullptr);
        EXPECT_EQ(stream.GetDIB()->GetHeader(), nullptr);
        // Starts at -5 to prove that GetTiming writes a count of 0 for a closed stream.
        int32_t count = -5, micros = 0;
        stream.GetTiming(count, micros);
        EXPECT_EQ(count, 0);
        // A lock taken during Open has to be released on the failing paths too.
        EXPECT_EQ(blocks.locked, 0);
    }
    MemoryResourceBlocks blocks(valid);
    VRSInternalVideoStream stream(blocks, MemoryResourceBlocks::Resource, -1);
    ASSERT_TRUE(stream.Open());
    stream.Close();
    EXPECT_EQ(stream.GetFormat(), nullptr);
}

} // namespace
