/*
 * Checks KTFlic, the FLI and FLC reader, by building small animations in memory with FlicWriter,
 * opening them and comparing the decoded pixels, colours and timing. Open is expected to show
 * frame 0 at once, and GetFrame then moves the reader's one picture to another frame. Since a
 * frame may hold only changes, the result depends on the frames decoded before it, so a move back
 * goes either on through the ring frame or again from the start. The reader gets a pointer and a
 * length, and the tests keep the byte vector alive while they use it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/VRSDib.h"
#include "media/KTFlic.h"
#include "tests/support/ByteEdits.h"
#include "tests/support/FlicWriter.h"

namespace {

// DIB rows are padded to 4 bytes, so a width of 3 leaves one padding byte per row. It is also odd,
// so word chunks cannot cover a row with whole pairs and the last pixel needs its own code.
constexpr uint16_t Width = 3, Height = 3;

uint8_t PixelAt(const KTFlic& flic, int32_t x, int32_t y) { return *flic.GetDIB()->PixelAddress(x, y); }

// Reads from y 0, the top line, so an expected list follows the picture as seen although the rows
// lie bottom-up in memory.
std::vector<uint8_t> Pixels(const KTFlic& flic) {
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < flic.GetDIB()->GetHeight(); ++y)
        for (int32_t x = 0; x < flic.GetDIB()->GetWidth(); ++x)
            pixels.push_back(PixelAt(flic, x, y));
    return pixels;
}

// The byte after each row's pixels, which no chunk may write.
std::vector<uint8_t> RowPadding(const KTFlic& flic) {
    std::vector<uint8_t> padding;
    // Index 3 is still inside the 4-byte row. With a width that is a multiple of 4 there would be
    // no padding, and this would read a neighbouring row or run past the picture.
    for (int32_t y = 0; y < flic.GetDIB()->GetHeight(); ++y)
        padding.push_back(flic.GetDIB()->RowAddress(y)[flic.GetDIB()->GetWidth()]);
    return padding;
}

// Nine different values, none of them 0, so a pixel that is moved, cleared or left alone by
// mistake shows in a comparison.
const std::vector<uint8_t> Ramp = {1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST(Flic, TheSpeedGivesTheFrameDurationWithAFloorOfAMillisecond) {
    struct Case {
        bool flc;
        uint32_t speed;
        int32_t micros;
    };
    // FLI speeds count seventieths of a second, FLC speeds milliseconds. The last case does not
    // fit the signed result once multiplied by 1000, and must come out as the largest int32_t, not
    // as a wrapped number.
    const Case cases[] = {
        {false, 5, 5 * 1000000 / 70}, // 71428, truncated
        {false, 70, 1000000},
        {false, 0, KTVideoStream::ShortestFrame},
        {true, 40, 40000},
        {true, 0, KTVideoStream::ShortestFrame},
        {true, 0xFFFFFFFF, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.flc ? "FLC" : "FLI") << " speed " << c.speed);
        FlicWriter writer(c.flc, Width, Height);
        // The frame is needed even though only the timing is read, because Open refuses an
        // animation without frames.
        writer.Speed(c.speed).Frame().Black();
        const std::vector<uint8_t> bytes = writer.Build();
        KTFlic flic;
        ASSERT_TRUE(flic.Open(bytes.data(), uint32_t(bytes.size())));
        int32_t count = 0, micros = 0;
        flic.GetTiming(count, micros);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(micros, c.micros);
    }
}

TEST(Flic, TheHeaderRefusesWhatIsNotAnEightBitAnimation) {
    FlicWriter fli(false, Width, Height);
    fli.Frame().Black();
    FlicWriter flc(true, Width, Height);
    flc.Frame().Black();
    const std::vector<uint8_t> validFli = fli.Build(), validFlc = flc.Build();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Each case spoils one property of a file that is otherwise valid. The cut to 127 bytes is one
    // short of the 128-byte header.
    const Case cases[] = {
        {"depth 16", With16(validFli, FlicWriter::DepthField, 16)},
        {"another magic", With16(validFli, FlicWriter::MagicField, 0xAF13)},
        {"an FLC with flags 0", With16(validFlc, FlicWriter::FlagsField, 0)},
        {"shorter than the header", Cut(validFli, 127)},
        {"no frames", With16(validFli, FlicWriter::FramesField, 0)},
        {"width 0", With16(validFli, FlicWriter::WidthField, 0)},
        // 4 GB of pixels, more than any one picture may take.
        {"65535 x 65535", With16(With16(validFli, FlicWriter::WidthField, 0xFFFF), FlicWriter::HeightField, 0xFFFF)},
        {"a first FLC frame past the data", With32(validFlc, FlicWriter::FirstFrameField, 0x10000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KTFlic flic;
        EXPECT_FALSE(flic.Open(c.bytes.data(), uint32_t(c.bytes.size())));
        // After a refused Open the format is null, while GetDIB still returns an object, whose
        // header is null.
        EXPECT_EQ(flic.GetFormat(), nullptr);
        EXPECT_EQ(flic.GetDIB()->GetHeader(), nullptr);
    }
    // The unedited files open, so the refusals above come from the edits alone. The second Open
    // follows the first without a Close, so it has to replace an animation that is already open.
    KTFlic flic;
    EXPECT_TRUE(flic.Open(validFli.data(), uint32_t(validFli.size())));
    EXPECT_TRUE(flic.Open(validFlc.data(), uint32_t(validFlc.size())));
}

TEST(Flic, TheFrameIsABottomUpEightBitPictureWithAFullColourTable) {
    FlicWriter writer(false, Width, Height);
    writer.Frame().Black();
    const std::vector<uint8_t> bytes = writer.Build();
    KTFlic flic;
    ASSERT_TRUE(flic.Open(bytes.data(), uint32_t(bytes.size())));
    const BITMAPINFOHEADER& header = flic.GetFormat()->bmiHeader;
    EXPECT_EQ(header.biWidth, Width);
    // A positive height is what marks a DIB as bottom-up; a top-down one would have -3 here.
    EXPECT_EQ(header.biHeight, Height);
    EXPECT_EQ(header.biBitCount, 8);
    EXPECT_EQ(header.biClrUsed, 256u);
    EXPECT_EQ(flic.GetDIB()->GetColourCount(), 256);
    EXPECT_TRUE(flic.HasVideo());
    EXPECT_FALSE(flic.HasAudio());
    EXPECT_EQ(flic.GetMask(), nullptr);
}

// Opened below a stack of bytes that are not 0, which a colour table read
// from past the header would take.
bool OpenBelowFilledStack(KTFlic& flic, const std::vector<uint8_t>& bytes) {
    // Volatile keeps the compiler from dropping writes that nothing seems to read. Where the stack
    // grows down, the locals of Open lie below this array, so a read past their end runs into the
    // 0xA5 bytes.
    volatile uint8_t filler[4096];
    for (volatile uint8_t& byte : filler)
        byte = 0xA5;
    const bool opened = flic.Open(bytes.data(), uint32_t(bytes.size()));
    // Using the array after the call keeps it in place while Open runs.
    filler[0] = filler[sizeof filler - 1];
    return opened;
}

TEST(Flic, WithoutAColourChunkTheColourTableIsBlack) {
    FlicWriter writer(false, Width, Height);
    writer.Frame().Copy(Ramp);
    const std::vector<uint8_t> bytes = writer.Build();
    KTFlic flic;
    ASSERT_TRUE(OpenBelowFilledStack(flic, bytes));
    const RGBQUAD* table = flic.GetDIB()->GetColourTable();
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        // The OR is 0 only if all three parts are 0, so one check covers the entry. The reserved
        // byte is left out.
        EXPECT_EQ(table[i].rgbRed | table[i].rgbGreen | table[i].rgbBlue, 0);
    }
}

TEST(Flic, EveryChunkTypeDecodesToItsPixels) {
    FlicBody byteDelta; // skip a line, change one: skip 1, copy {7, 8}
    byteDelta.Word(1).Word(1).Byte(1).Byte(1).Byte(2).Bytes({7, 8});
    // In a delta chunk a negative count repeats one value and a positive count copies. Here -2
    // with 9 turns 1, 2, 3 into 1, 9, 9.
    FlicBody byteDeltaRepeat; // the top line: repeat 9 twice from x 1
    byteDeltaRepeat.Word(0).Word(1).Byte(1).Byte(1).Byte(uint8_t(-2)).Byte(9);
    // The first word counts the changed lines, here 2, without the skipped one. 0xFFFF is -1, a
    // skip of one line. In 0x8033 the top bits 10 mean that the low byte goes to the last pixel,
    // which whole words could not reach without touching the padding; the 0 after it says that the
    // line has no packets.
    FlicBody wordDelta; // skip line 0; line 1: copy one word at x 0; line 2: last pixel 0x33
    wordDelta.Word(2).Word(0xFFFF).Word(1).Byte(0).Byte(1).Bytes({5, 6}).Word(0x8033).Word(0);
    FlicBody wordRepeat; // the top line: repeat the word {4, 2} once from x 0
    wordRepeat.Word(1).Word(1).Byte(0).Byte(uint8_t(-1)).Bytes({4, 2});
    // Byte run has the signs the other way round: a positive count repeats and a negative one
    // copies. The leading byte of each line is a packet count, given as 0 here, so a line must end
    // by its width and not by that count. The last line copies 7, then repeats 8 twice.
    FlicBody run; // one line of 3 repeated, two literal lines
    run.Byte(0)
        .Byte(3)
        .Byte(3)
        .Byte(0)
        .Byte(uint8_t(-3))
        .Bytes({4, 5, 6})
        .Byte(0)
        .Byte(uint8_t(-1))
        .Byte(7)
        .Byte(2)
        .Byte(8);

    struct Case {
        const char* name;
        std::vector<uint8_t> before; // the picture the chunk starts from
        uint16_t type;
        std::vector<uint8_t> body;
        std::vector<uint8_t> after;
    };
    const Case cases[] = {
        {"black", Ramp, KTFlic::Black, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"copy", {}, KTFlic::Copy, Ramp, Ramp},
        {"byte run", {}, KTFlic::ByteRun, run.Data(), {3, 3, 3, 4, 5, 6, 7, 8, 8}},
        {"byte delta copying", Ramp, KTFlic::ByteDelta, byteDelta.Data(), {1, 2, 3, 4, 7, 8, 7, 8, 9}},
        {"byte delta repeating", Ramp, KTFlic::ByteDelta, byteDeltaRepeat.Data(), {1, 9, 9, 4, 5, 6, 7, 8, 9}},
        {"word delta", Ramp, KTFlic::WordDelta, wordDelta.Data(), {1, 2, 3, 5, 6, 6, 7, 8, 0x33}},
        {"word delta repeating", Ramp, KTFlic::WordDelta, wordRepeat.Data(), {4, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"an unknown chunk, skipped", Ramp, 99, {1, 2, 3}, Ramp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The word delta cases are written as FLC files and the others as FLI.
        FlicWriter writer(c.type == KTFlic::WordDelta, Width, Height);
        FlicFrame& frame = writer.Frame();
        // The starting picture goes into the same frame, ahead of the chunk under test, so Open
        // alone runs both. An empty one means that the chunk fills the whole picture itself.
        if (!c.before.empty())
            frame.Copy(c.before);
        frame.Chunk(c.type, c.body);
        const std::vector<uint8_t> bytes = writer.Build();
        KTFlic flic;
        ASSERT_TRUE(flic.Open(bytes.data(), uint32_t(bytes.size())));
        EXPECT_EQ(Pixels(flic), c.after);
        // Comparing pixels alone would miss a write one byte past a row, which a word copy could
        // easily make at width 3.
        EXPECT_EQ(RowPadding(flic), std::vector<uint8_t>(Height, 0));
    }
}

TEST(Flic, PalettePacketsChangeOnlyTheirEntries) {
    // Entry i is i, 255 - i and i / 2, so entries and channels can be told apart: entry 200 gives
    // 200, 55, 100.
    std::vector<FlicColour> full;
    for (int i = 0; i < 256; ++i)
        full.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    FlicWriter writer(false, Width, Height);
    writer.Frame().Palette(KTFlic::Colour256, {{0, full}}).Black();
    // Skip 10, then two 64-level colours; then skip 2 after them, one more.
    writer.Frame().Palette(KTFlic::Colour64, {{10, {{1, 2, 3}, {4, 5, 6}}}, {2, {{63, 0, 1}}}});
    const std::vector<uint8_t> bytes = writer.Build();
    KTFlic flic;
    ASSERT_TRUE(flic.Open(bytes.data(), uint32_t(bytes.size())));
    const RGBQUAD* table = flic.GetDIB()->GetColourTable();
    EXPECT_EQ(table[200].rgbRed, 200);
    EXPECT_EQ(table[200].rgbGreen, 55);
    EXPECT_EQ(table[200].rgbBlue, 100);
    int32_t ms = 0;
    ASSERT_TRUE(flic.GetFrame(1, ms));
    // A FLIC has one speed for the whole file, so a frame reports no time of its own even when
    // GetFrame succeeds.
    EXPECT_EQ(ms, KTVideoStream::NoFrameTime);
    // Fetched again, so the checks do not rely on the old pointer after a decode. The lambda below
    // captures the variable by reference and reads this table.
    table = flic.GetDIB()->GetColourTable();
    auto rgb = [&](int i) { return std::vector<int>{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue}; };
    EXPECT_EQ(rgb(9), (std::vector<int>{9, 246, 4}));
    // A 64-level part is multiplied by 4, so 1, 2, 3 becomes 4, 8, 12 and the top level 63 becomes
    // 252, not 255. Entries 9 and 12 must keep their colours from frame 0.
    EXPECT_EQ(rgb(10), (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(rgb(11), (std::vector<int>{16, 20, 24}));
    EXPECT_EQ(rgb(12), (std::vector<int>{12, 243, 6}));
    EXPECT_EQ(rgb(14), (std::vector<int>{252, 0, 4}));
    // The format answers the same table.
    EXPECT_EQ(flic.GetFormat()->bmiColors[10].rgbRed, 4);
}

// Twelve frames that each write their number at (0, 0) and a ring frame that
// also marks (0, 1): the mark shows whether a move went through the ring
// frame or started again at frame 0, which clears it.
std::vector<uint8_t> TwelveFrames(bool flc) {
    FlicWriter writer(flc, Width, Height);
    writer.Frame().Black();
    for (uint8_t i = 1; i < 12; ++i) {
        // A word delta writes pixels in pairs, so the FLC form also puts a 2 at x 1, while the FLI
        // form changes a single byte.
        FlicBody body; // line 0: the number at x 0
        if (flc)
            body.Word(1).Word(1).Byte(0).Byte(1).Byte(i).Byte(2);
        else
            body.Word(0).Word(1).Byte(1).Byte(0).Byte(1).Byte(i);
        writer.Frame().Chunk(flc ? KTFlic::WordDelta : KTFlic::ByteDelta, body.Data());
    }
    FlicBody ring; // line 1: 99 at x 0
    if (flc)
        ring.Word(1).Word(0xFFFF).Word(1).Byte(0).Byte(1).Byte(99).Byte(99);
    else
        ring.Word(1).Word(1).Byte(1).Byte(0).Byte(1).Byte(99);
    writer.RingFrame().Chunk(flc ? KTFlic::WordDelta : KTFlic::ByteDelta, ring.Data());
    return writer.Build();
}

TEST(Flic, GoingBackUsesTheRingFrameFromTheLastQuarterAndTheStartBefore) {
    for (bool flc : {false, true}) {
        SCOPED_TRACE(flc ? "FLC" : "FLI");
        const std::vector<uint8_t> bytes = TwelveFrames(flc);
        KTFlic flic;
        ASSERT_TRUE(flic.Open(bytes.data(), uint32_t(bytes.size())));
        int32_t ms = 0;
        // From 10 the request for 2 below runs through 11, the ring frame, 1 and 2.
        ASSERT_TRUE(flic.GetFrame(10, ms));
        EXPECT_EQ(PixelAt(flic, 0, 0), 10);
        // 10 is not below 9 (three quarters of 12): on through the ring frame.
        ASSERT_TRUE(flic.GetFrame(2, ms));
        EXPECT_EQ(PixelAt(flic, 0, 0), 2);
        EXPECT_EQ(PixelAt(flic, 0, 1), 99);
        // 5 is below 9: again from frame 0.
        ASSERT_TRUE(flic.GetFrame(5, ms));
        ASSERT_TRUE(flic.GetFrame(2, ms));
        EXPECT_EQ(PixelAt(flic, 0, 0), 2);
        EXPECT_EQ(PixelAt(flic, 0, 1), 0);
        // The same frame again decodes nothing.
        ASSERT_TRUE(flic.GetFrame(2, ms));
        EXPECT_EQ(PixelAt(flic, 0, 0), 2);
    }
}

TEST(Flic, AFrameOutsideTheCountIsRefusedAtOnce) {
    const std::vector<uint8_t> bytes = TwelveFrames(false);
    KTFlic flic;
    ASSERT_TRUE(flic.Open(bytes.data(), uint32_t(bytes.size())));
    int32_t ms = 0;
    ASSERT_TRUE(flic.GetFrame(3, ms));
    for (int32_t index : {12, 13, 0x7FFFFFFF, -1}) {
        SCOPED_TRACE(index);
        // Reset on each pass, so the time checked below comes from this call and not from the one
        // before.
        ms = 0;
        EXPECT_FALSE(flic.GetFrame(index, ms));
        EXPECT_EQ(ms, KTVideoStream::NoFrameTime);
    }
    // A refused index must leave the picture as it was, still at frame 3.
    EXPECT_EQ(PixelAt(flic, 0, 0), 3);
}

TEST(Flic, WithoutARingFrameTheStepPastTheLastFrameFailsAndTheNextStartsAgain) {
    FlicWriter writer(false, Width, Height);
    // Only frame 0 holds the ramp, so seeing it at the end proves that frame 0 was decoded again.
    writer.Frame().Copy(Ramp);
    for (int i = 0; i < 3; ++i)
        writer.Frame().Black();
    const std::vector<uint8_t> bytes = writer.Build();
    KTFlic flic;
    ASSERT_TRUE(flic.Open(bytes.data(), uint32_t(bytes.size())));
    int32_t ms = 0;
    ASSERT_TRUE(flic.GetFrame(3, ms));
    // 3 is not below three quarters of 4: on past the last frame, where
    // there is nothing.
    EXPECT_FALSE(flic.GetFrame(0, ms));
    // The failed move must not leave the reader stuck: the same request now succeeds by starting
    // over.
    ASSERT_TRUE(flic.GetFrame(0, ms));
    EXPECT_EQ(Pixels(flic), Ramp);
    flic.Close();
    EXPECT_EQ(flic.GetDIB()->GetHeader(), nullptr);
    EXPECT_FALSE(flic.GetFrame(0, ms));
}

} // namespace
