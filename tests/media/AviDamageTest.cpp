#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "graphics/VRSDib.h"
#include "media/KTAVI.h"
#include "media/VRSVideoWaveSource.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/AviLibrary.h"
#include "tests/support/AviWriter.h"
#include "tests/support/ByteEdits.h"
#include "tests/support/TempFile.h"

namespace {

using AviDamage = AviLibraryTest;

constexpr size_t WaveChannels = 2, WaveRate = 4, WaveBlockAlign = 12, ColoursUsed = 32;

using Edit = std::function<void(AviWriter&)>;

// A 15 frames-a-second 8-bit video of four colours, three 3 x 2 frames, and
// a second of 8-bit mono sound; the edit changes it before it is written.
std::vector<uint8_t> Damaged(const Edit& edit) {
    AviWriter writer;
    writer
        .Video(AviVideoFormat(3, 2, 8, {{0, 0, 0, 0}, {1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}}),
               {AviFrame(3, 2, 8, 1), AviFrame(3, 2, 8, 2), AviFrame(3, 2, 8, 3)}, 15, 1)
        .Audio(PcmFormat(1, 8000, 8), {std::vector<uint8_t>(8000, 0x80)});
    edit(writer);
    return writer.Build();
}

struct Outcome {
    bool opened = false;
    int32_t micros = 0;
    int32_t framesShown = 0;
    bool soundOpens = false;
};

// Opens the file, shows its first ten frames and the last it claims, and
// plays a buffer of its sound from its start and one from its claimed end.
Outcome Play(const std::vector<uint8_t>& bytes) {
    const TempFile file(bytes, ".avi");
    Outcome outcome;
    KTAVI avi;
    outcome.opened = avi.Open(file.Path().c_str(), 24);
    if (!outcome.opened)
        return outcome;
    int32_t count = 0, ms = 0;
    avi.GetTiming(count, outcome.micros);
    for (int32_t i = 0; i < std::min(count, 10); ++i)
        outcome.framesShown += avi.GetFrame(i, ms) ? 1 : 0;
    if (count > 10)
        outcome.framesShown += avi.GetFrame(count - 1, ms) ? 1 : 0;
    if (avi.HasAudio()) {
        VRSVideoWaveSource source(avi);
        outcome.soundOpens = source.Open();
        const uint8_t* data = nullptr;
        uint32_t length = 1000;
        source.UnlockData(source.LockData(0, data, length));
        length = 1000;
        source.UnlockData(source.LockData(source.GetDataLength() - std::min(source.GetDataLength(), length), data, length));
    }
    return outcome;
}

TEST_F(AviDamage, ValuesFromTheFileGiveAFailedOpenOrSaneTimesAndBuffers) {
    const struct {
        const char* name;
        Edit edit;
        bool opens;
        int32_t micros;
        bool soundOpens;
    } cases[] = {
        {"nothing changed", [](AviWriter&) {}, true, 66666, true},
        {"rate 0", [](AviWriter& w) { w.VideoStream().rate = 0; }, false, 0, false},
        {"scale 0", [](AviWriter& w) { w.VideoStream().scale = 0; }, false, 0, false},
        {"sound of no sample rate", [](AviWriter& w) { w.AudioFormat() = With32(w.AudioFormat(), WaveRate, 0); }, false,
         0, false},
        {"a rate above a million", [](AviWriter& w) { w.VideoStream().rate = 3000000; }, true,
         KTVideoStream::ShortestFrame, true},
        {"sound without block alignment",
         [](AviWriter& w) { w.AudioFormat() = With16(w.AudioFormat(), WaveBlockAlign, 0); }, false, 0, false},
        {"sound without channels", [](AviWriter& w) { w.AudioFormat() = With16(w.AudioFormat(), WaveChannels, 0); },
         true, 66666, false},
        {"a colour table shorter than it says",
         [](AviWriter& w) { w.VideoFormat() = With32(w.VideoFormat(), ColoursUsed, 256); }, true, 66666, true},
        {"a sound length past the blocks stored", [](AviWriter& w) { w.AudioStream().length = 0x40000000; }, true,
         66666, true},
        {"sound starting at 0xFFFF0000", [](AviWriter& w) { w.AudioStream().start = 0xFFFF0000; }, true, 66666,
         true},
        {"a huge initial-frames count", [](AviWriter& w) { w.AudioStream().initialFrames = 0x7FFFFFFF; }, true, 66666,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Play(Damaged(c.edit));
        EXPECT_EQ(outcome.opened, c.opens);
        if (!c.opens)
            continue;
        EXPECT_EQ(outcome.micros, c.micros);
        EXPECT_EQ(outcome.framesShown, 3);
        EXPECT_EQ(outcome.soundOpens, c.soundOpens);
    }
}

TEST_F(AviDamage, AShortColourTableIsAnsweredAsAFullOne) {
    const TempFile file(Damaged([](AviWriter& w) { w.VideoFormat() = With32(w.VideoFormat(), ColoursUsed, 256); }),
                        ".avi");
    KTAVI avi;
    ASSERT_TRUE(avi.Open(file.Path().c_str(), 8));
    EXPECT_EQ(avi.GetFormat()->bmiHeader.biClrUsed, 256u);
    EXPECT_EQ(avi.GetDIB()->GetColourCount(), 256);
    EXPECT_EQ(avi.GetFormat()->bmiColors[3].rgbRed, 3);
}

TEST_F(AviDamage, AFrameCountBeyondTheFramesStoredShowsOnlyThose) {
    const Outcome outcome = Play(Damaged([](AviWriter& w) { w.VideoStream().length = 1000000; }));
    ASSERT_TRUE(outcome.opened);
    EXPECT_EQ(outcome.framesShown, 3);
}

} // namespace

namespace {

constexpr size_t FormatColoursUsed = 32, FormatWidth = 4, FormatHeight = 8;

struct FrameCase {
    const char* name;
    std::vector<uint8_t> format;
    uint8_t value;
};

// A stream of two 3 x 2 frames in the format, the first of the value.
std::vector<uint8_t> Frames(const FrameCase& c) {
    const auto& header = *reinterpret_cast<const BITMAPINFOHEADER*>(c.format.data());
    AviWriter writer;
    writer.Video(c.format, {AviFrame(3, 2, header.biBitCount, c.value), AviFrame(3, 2, header.biBitCount, 1)}, 15, 1);
    return writer.Build();
}

} // namespace

// A colour count that names no table, or more than the depth holds: the
// frame is still found behind the format as stored, and no table is copied
// from behind it.
TEST_F(AviDamage, AFramesColourCountNamesNoTableAboveEightBits) {
    const FrameCase cases[] = {
        {"24 bits, 0xFF0000 colours", With32(AviVideoFormat(3, 2, 24), FormatColoursUsed, 0xFF0000), 0x45},
        {"16 bits, 0x01000000 colours", With32(AviVideoFormat(3, 2, 16), FormatColoursUsed, 0x01000000), 0x23},
        {"8 bits, 300 colours of 2 stored",
         With32(AviVideoFormat(3, 2, 8, {{0, 0, 0, 0}, {9, 9, 9, 0}}), FormatColoursUsed, 300), 1},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFile file(Frames(c), ".avi");
        AllocationWatch watch;
        KTAVI avi;
        ASSERT_TRUE(avi.Open(file.Path().c_str(), 24));
        int32_t ms = 0;
        ASSERT_TRUE(avi.GetFrame(0, ms));
        EXPECT_LT(watch.LargestGlobal(), size_t(64 * 1024));
        EXPECT_EQ(*avi.GetDIB()->PixelAddress(0, 0), c.value);
        EXPECT_LE(avi.GetDIB()->GetColourCount(), 256);
    }
}

// A frame no larger than its header and colours, or a tall one the tiny
// file cannot hold: refused before anything the size of the frame is made.
TEST_F(AviDamage, AFrameLargerThanTheFileCanHoldDoesNotOpen) {
    const std::vector<uint8_t> small = AviVideoFormat(3, 2, 8, {{0, 0, 0, 0}});
    const struct {
        const char* name;
        std::vector<uint8_t> format;
    } cases[] = {
        {"width 0xFFFF", With32(small, FormatWidth, 0xFFFF)},
        {"height 34000 at 24 bits, 4096 wide",
         With32(With32(AviVideoFormat(3, 2, 24), FormatWidth, 4096), FormatHeight, 34000)},
        {"height -2^31", With32(small, FormatHeight, 0x80000000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AviWriter writer;
        writer.Video(c.format, {AviFrame(3, 2, 8, 1)}, 15, 1);
        const TempFile file(writer.Build(), ".avi");
        AllocationWatch watch;
        KTAVI avi;
        EXPECT_FALSE(avi.Open(file.Path().c_str(), 24));
        EXPECT_LT(std::max(watch.Largest(), watch.LargestGlobal()), size_t(1 << 20));
    }
}

// The library counts a stream's frames from the stream's own start: a start
// past what a frame position can be shows no frame (the file's length, which
// counts from it, claims frames the stream never had).
TEST_F(AviDamage, AStreamStartPastEveryFramePositionShowsNoFrame) {
    const Outcome outcome = Play(Damaged([](AviWriter& w) { w.VideoStream().start = 0x80000000; }));
    ASSERT_TRUE(outcome.opened);
    EXPECT_EQ(outcome.framesShown, 0);
}

// The platform's run-length decompressor copies as many stored colours as
// the format claims: a coded stream that claims more than its depth has is
// refused, and one that claims none past it plays.
TEST_F(AviDamage, ACodedStreamClaimingMoreColoursThanItsDepthDoesNotOpen) {
    const struct {
        const char* name;
        uint32_t colours;
        bool opens;
    } cases[] = {{"3 colours", 3, true}, {"256 colours", 256, true}, {"0xFFFF0003 colours", 0xFFFF0003, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> format = AviVideoFormat(4, 2, 8, {{0, 0, 0, 0}, {200, 0, 0, 0}, {0, 200, 0, 0}});
        format = With32(With32(format, 16, BI_RLE8), FormatColoursUsed, c.colours);
        AviWriter writer;
        writer.Video(format, {{4, 1, 0, 0, 4, 2, 0, 1}}, 10, 1);
        const TempFile file(writer.Build(), ".avi");
        KTAVI avi;
        ASSERT_EQ(avi.Open(file.Path().c_str(), 24), c.opens);
        int32_t ms = 0;
        EXPECT_EQ(avi.GetFrame(0, ms), c.opens);
    }
}

// Frames stored shorter than the format's image: the platform hands each
// back with the bytes it read, which lie at the end of a buffer of the
// longest chunk's size. What lies behind them is not the frame's: the frame
// holds the bytes stored and, behind them, what it held before.
TEST_F(AviDamage, AnUncompressedFrameShorterThanItsImageCopiesOnlyWhatIsStored) {
    // Large enough that the platform's buffer is a block of its own, which
    // ends where the bytes read do.
    constexpr int32_t Width = 1024, Height = 1024;
    constexpr size_t Stored = 720000;
    AviWriter writer;
    writer.Video(AviVideoFormat(Width, Height, 8, {{0, 0, 0, 0}, {7, 7, 7, 0}}),
                 {std::vector<uint8_t>(Stored, 7), std::vector<uint8_t>(Stored / 2, 9)}, 15, 1);
    const TempFile file(writer.Build(), ".avi");
    KTAVI avi;
    ASSERT_TRUE(avi.Open(file.Path().c_str(), 8));
    const struct {
        int32_t frame;
        size_t stored;
        uint8_t value;
    } frames[] = {{0, Stored, 7}, {1, Stored / 2, 9}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.frame);
        int32_t ms = 0;
        ASSERT_TRUE(avi.GetFrame(f.frame, ms));
        const auto* bits = static_cast<const uint8_t*>(avi.GetDIB()->GetBits());
        const size_t image = size_t(avi.GetDIB()->GetImageSize());
        ASSERT_EQ(image, size_t(Width) * Height);
        EXPECT_EQ(std::count(bits, bits + f.stored, f.value), ptrdiff_t(f.stored));
        EXPECT_EQ(std::count(bits + Stored, bits + image, 0), ptrdiff_t(image - Stored));
    }
    // The second frame's bytes lie over the first's, which show behind them.
    const auto* bits = static_cast<const uint8_t*>(avi.GetDIB()->GetBits());
    EXPECT_EQ(std::count(bits + Stored / 2, bits + Stored, 7), ptrdiff_t(Stored / 2));
}
