#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "graphics/VRSImageSequenceReader.h"
#include "graphics/VRSPaletteColour.h"
#include "tests/support/DibHeader.h"
#include "tests/support/ByteEdits.h"
#include "tests/support/MemoryResourceBlocks.h"
#include "tests/support/SequenceWriter.h"

namespace {

using Rect = SequenceFrame::Rect;

// An 8-bit picture's rows, top first, one character a pixel: '.' for 0, else
// the digit or letter of the index ('a' = 10).
std::vector<std::string> Rows8(const VRSDib& dib) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < dib.GetHeight(); ++y) {
        std::string row;
        for (int32_t x = 0; x < dib.GetWidth(); ++x) {
            const uint8_t value = *dib.PixelAddress(x, y);
            row += value == 0 ? '.' : value < 10 ? char('0' + value) : char('a' + value - 10);
        }
        rows.push_back(row);
    }
    return rows;
}

uint32_t Pixel24(const VRSDib& dib, int32_t x, int32_t y) {
    const uint8_t* at = dib.PixelAddress(x, y);
    return uint32_t(at[0] | at[1] << 8 | at[2] << 16);
}

class SequenceTest : public ::testing::Test {
protected:
    // A picture of two 8-bit pixels; frame 0 paints the left one 1, frame 1
    // the right one 2.
    static SequenceWriter TwoPixelsInTurn() {
        SequenceWriter writer(2, 1, 8);
        writer.Colours(GreyColours(256));
        writer.Frame().Raw({0, 0, 1, 1}, {1});
        writer.Frame().Raw({1, 0, 2, 1}, {2});
        return writer;
    }

    bool Open(const SequenceWriter& writer, int32_t key = -1, bool whole = false) {
        blocks.bytes = writer.Build();
        reader = std::make_unique<VRSImageSequenceReader>(blocks, MemoryResourceBlocks::Resource, key);
        return reader->ReadHeader(whole);
    }
    void TearDown() override { EXPECT_EQ(blocks.locked, 0) << "every block locked is unlocked"; }

    MemoryResourceBlocks blocks;
    std::unique_ptr<VRSImageSequenceReader> reader;
};

TEST_F(SequenceTest, ReadsTheHeaderAndMakesABlankPicture) {
    SequenceWriter writer(5, -3, 8);
    writer.Colours(GreyColours(256)).FrameDuration(40000);
    writer.Frame();
    writer.Frame(1234);
    ASSERT_TRUE(Open(writer));
    int32_t count = 0, micros = 0;
    reader->GetInfo(count, micros);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(micros, 40000);
    EXPECT_EQ(reader->GetBitmapHeader()->biWidth, 5);
    EXPECT_EQ(reinterpret_cast<const RGBQUAD*>(reader->GetBitmapHeader() + 1)[200].rgbGreen, 200);
    EXPECT_EQ(reader->GetFrameDib().GetColourTable()[7].rgbRed, 7);
    EXPECT_EQ(Rows8(reader->GetFrameDib()), (std::vector<std::string>{".....", ".....", "....."}));
    EXPECT_EQ(reader->GetCurrentFrame(), -1);
    EXPECT_EQ(reader->GetMaskDib().GetHeader(), nullptr) << "no mask without a key";
    EXPECT_EQ(blocks.asked.front(), std::make_pair(0u, uint32_t(1096))) << "only the first 1096 bytes";
    ASSERT_TRUE(reader->SeekFrame(1));
    EXPECT_EQ(reader->GetFrameTime(), 1234);
}

TEST_F(SequenceTest, WholeReadTakesTheWholeResource) {
    SequenceWriter writer(2, 2, 24);
    writer.Frame().Raw({0, 0, 2, 2}, std::vector<uint8_t>(12, 1));
    ASSERT_TRUE(Open(writer, -1, true));
    EXPECT_EQ(blocks.asked.front(), std::make_pair(0u, uint32_t(blocks.bytes.size())));
}

TEST_F(SequenceTest, ColourTableOfColoursUsedAndIndexAfterTheDeclaredHeader) {
    SequenceWriter writer(4, 2, 8);
    writer.ColoursUsed(16).Colours(GreyColours(16)).HeaderPadding(12);
    writer.Frame().Raw({0, 0, 4, 1}, {1, 2, 3, 4});
    ASSERT_TRUE(Open(writer));
    EXPECT_EQ(reader->GetFrameDib().GetColourCount(), 16);
    ASSERT_TRUE(reader->SeekFrame(0));
    EXPECT_EQ(Rows8(reader->GetFrameDib()), (std::vector<std::string>{"1234", "...."}));
}

TEST_F(SequenceTest, EachFrameReadsOnlyItsOwnBytes) {
    const SequenceWriter writer = TwoPixelsInTurn();
    ASSERT_TRUE(Open(writer));
    const uint32_t base = uint32_t(writer.FrameDataBase());
    const uint32_t firstSize = 8 + 16 + 8 + 8 + 1;
    ASSERT_TRUE(reader->SeekFrame(0));
    EXPECT_EQ(blocks.asked.back(), std::make_pair(base, firstSize));
    ASSERT_TRUE(reader->SeekFrame(1));
    EXPECT_EQ(blocks.asked.back(), std::make_pair(base + firstSize, firstSize));
    EXPECT_EQ(Rows8(reader->GetFrameDib()), (std::vector<std::string>{"12"}));
}

TEST_F(SequenceTest, SeekingTheCurrentFrameDecodesNothingAndFramesOutsideFail) {
    ASSERT_TRUE(Open(TwoPixelsInTurn()));
    ASSERT_TRUE(reader->SeekFrame(0));
    const size_t asked = blocks.asked.size();
    EXPECT_TRUE(reader->SeekFrame(0));
    EXPECT_EQ(blocks.asked.size(), asked);
    EXPECT_FALSE(reader->SeekFrame(2)) << "the frame count";
    EXPECT_FALSE(reader->SeekFrame(-2));
    EXPECT_EQ(reader->GetCurrentFrame(), 0);
}

// The frame count bounds the frames, not the index: this sequence names two
// frames, yet its index and bytes hold a third, and the same reader read the
// three-frame sequence before. Seeks outside fail and leave frame 0 shown.
TEST_F(SequenceTest, FramesOutsideTheCountFailEvenWhereTheIndexHoldsMore) {
    SequenceWriter writer(3, 1, 8);
    writer.Colours(GreyColours(256));
    writer.Frame().Raw({0, 0, 1, 1}, {1});
    writer.Frame().Raw({1, 0, 2, 1}, {2});
    writer.Frame().Raw({2, 0, 3, 1}, {3});
    ASSERT_TRUE(Open(writer));
    ASSERT_TRUE(reader->SeekFrame(2));
    blocks.bytes = With32(blocks.bytes, SequenceWriter::FrameCountField, 2);
    ASSERT_TRUE(reader->ReadHeader(false));
    ASSERT_TRUE(reader->SeekFrame(0));
    for (int32_t outside : {2, -1, 3, INT32_MAX, INT32_MIN}) {
        EXPECT_FALSE(reader->SeekFrame(outside)) << "frame " << outside;
        EXPECT_EQ(reader->GetCurrentFrame(), 0) << "after frame " << outside;
    }
    EXPECT_EQ(Rows8(reader->GetFrameDib()), (std::vector<std::string>{"1.."}));
}

TEST_F(SequenceTest, FrameThatCannotBeReadLeavesTheCurrentFrame) {
    const SequenceWriter writer = TwoPixelsInTurn();
    ASSERT_TRUE(Open(writer));
    ASSERT_TRUE(reader->SeekFrame(0));
    blocks.failLocks = true;
    EXPECT_FALSE(reader->SeekFrame(1));
    EXPECT_EQ(reader->GetCurrentFrame(), 0);
    EXPECT_EQ(Rows8(reader->GetFrameDib()), (std::vector<std::string>{"1."}));
}

// Frames paint onto the picture as it stands: in order they build it up; out
// of order only the frame's own changes land.
TEST_F(SequenceTest, FramesPaintOntoThePictureAsItStands) {
    SequenceWriter writer(3, 2, 8);
    writer.Colours(GreyColours(256));
    writer.Frame().Raw({0, 0, 3, 2}, {1, 1, 1, 1, 1, 1});
    writer.Frame().Raw({1, 0, 2, 1}, {2});
    writer.Frame().Raw({2, 1, 3, 2}, {3});
    ASSERT_TRUE(Open(writer));
    for (int32_t i : {0, 1, 2})
        ASSERT_TRUE(reader->SeekFrame(i));
    EXPECT_EQ(Rows8(reader->GetFrameDib()), (std::vector<std::string>{"121", "113"}));
    ASSERT_TRUE(Open(writer));
    ASSERT_TRUE(reader->SeekFrame(2));
    EXPECT_EQ(Rows8(reader->GetFrameDib()), (std::vector<std::string>{"...", "..3"}));
}

struct PaintCase {
    const char* name;
    SequenceFrame frame;
    std::vector<std::string> rows; // of a 4 x 3 8-bit picture
};

SequenceFrame Frame() { return SequenceFrame(-1); }

std::vector<PaintCase> PaintCases() {
    return {
        {"raw rows", Frame().Raw({1, 1, 3, 3}, {1, 2, 3, 4}), {"....", ".12.", ".34."}},
        {"raw rect past the right and bottom is clipped", Frame().Raw({3, 2, 5, 4}, {1, 2, 3, 4}),
         {"....", "....", "...1"}},
        {"raw rect before the left and top is clipped", Frame().Raw({-1, -1, 1, 1}, {1, 2, 3, 4}),
         {"4...", "....", "...."}},
        {"raw rect far outside paints nothing", Frame().Raw({-30000, 100, 30000, 200}, std::vector<uint8_t>(64, 5)),
         {"....", "....", "...."}},
        {"raw rows cut by the chunk's end", Frame().Raw({0, 0, 3, 3}, {1, 2, 3, 4, 5}), {"123.", "....", "...."}},
        {"raw chunk below 9 bytes is ignored", Frame().Chunk("BMP ", {0, 0, 0, 0, 1, 0, 1, 0}),
         {"....", "....", "...."}},
        {"raw empty rect is ignored", Frame().Raw({2, 0, 2, 3}, {1, 2, 3}), {"....", "....", "...."}},
        {"coded fill", Frame().Coded({0, 0, 4, 1}, SequenceRuns().Fill(4, {7})), {"7777", "....", "...."}},
        {"coded run continues on the next row at x0", Frame().Coded({1, 0, 3, 3}, SequenceRuns().Fill(3, {5}).Fill(3, {6})),
         {".55.", ".56.", ".66."}},
        {"coded literal", Frame().Coded({0, 2, 4, 3}, SequenceRuns().Literal(4, {1, 2, 3, 4})), {"....", "....", "1234"}},
        {"coded 2-bit indices of a three-colour run",
         Frame().Coded({0, 0, 4, 2}, SequenceRuns().Indexed({{7}, {8}, {9}}, {0, 1, 2, 1, 0}).Fill(3, {1})),
         {"7898", "7111", "...."}},
        {"coded index past the run's palette stops the chunk",
         Frame().Coded({0, 0, 4, 1}, SequenceRuns().Indexed({{7}, {8}, {9}}, {0, 1, 3, 2}).Fill(4, {1})),
         {"78..", "....", "...."}},
        {"coded rect past the picture is clipped", Frame().Coded({2, 1, 6, 5}, SequenceRuns().Fill(16, {4})),
         {"....", "..44", "..44"}},
        {"coded run past the rect stops at its end", Frame().Coded({0, 0, 2, 1}, SequenceRuns().Fill(9, {3})),
         {"33..", "....", "...."}},
        {"coded literal cut by the chunk's end", Frame().Coded({0, 0, 4, 1}, SequenceRuns().Fill(1, {2}).Literal(3, {1})),
         {"2...", "....", "...."}},
        {"coded chunk of 8 bytes is ignored", Frame().Chunk("BMPC", {0, 0, 0, 0, 4, 0, 1, 0}),
         {"....", "....", "...."}},
        {"other chunks are skipped", Frame().Chunk("XTRA", {1, 2, 3}).Raw({0, 0, 1, 1}, {9}), {"9...", "....", "...."}},
        {"chunks past the sub-chunk count are not read",
         Frame().Raw({0, 0, 1, 1}, {9}).Raw({1, 0, 2, 1}, {8}).SubChunkCount(1), {"9...", "....", "...."}},
        {"sub-chunk count past the chunks", Frame().Raw({0, 0, 1, 1}, {9}).SubChunkCount(1000), {"9...", "....", "...."}},
    };
}

TEST_F(SequenceTest, PaintsRawAndCodedChunksInsideThePicture) {
    for (const PaintCase& c : PaintCases()) {
        SCOPED_TRACE(c.name);
        SequenceWriter writer(4, 3, 8);
        writer.Colours(GreyColours(256));
        writer.Frame() = c.frame;
        ASSERT_TRUE(Open(writer));
        ASSERT_TRUE(reader->SeekFrame(0));
        EXPECT_EQ(Rows8(reader->GetFrameDib()), c.rows);
    }
}

TEST_F(SequenceTest, CodedRunsOfDeepPixels) {
    struct DeepCase {
        const char* name;
        int depth;
        SequenceRuns runs;
        std::vector<uint32_t> pixels; // the first row, as little-endian values
    };
    const DeepCase cases[] = {
        {"24 bits, one colour", 24, SequenceRuns().Fill24(3, 0x102030), {0x102030, 0x102030, 0x102030}},
        {"24 bits, type 2 is literal", 24, SequenceRuns().Literal24(3, {1, 2, 3}, 2), {1, 2, 3}},
        {"16 bits, literal", 16, SequenceRuns().Literal(3, {1, 0x7C, 2, 0, 3, 0}), {0x7C01, 2, 3}},
        {"32 bits, indexed", 32, SequenceRuns().Indexed({{1, 2, 3, 0}, {4, 5, 6, 0}}, {1, 0, 1}),
         {0x060504, 0x030201, 0x060504}},
    };
    for (const DeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        SequenceWriter writer(3, 1, c.depth);
        writer.Frame().Coded({0, 0, 3, 1}, c.runs);
        ASSERT_TRUE(Open(writer));
        ASSERT_TRUE(reader->SeekFrame(0));
        const VRSDib& dib = reader->GetFrameDib();
        for (int32_t x = 0; x < 3; ++x) {
            const uint8_t* at = dib.PixelAddress(x, 0);
            const uint32_t value = c.depth == 16 ? uint32_t(at[0] | at[1] << 8) : Pixel24(dib, x, 0);
            EXPECT_EQ(value, c.pixels[size_t(x)]) << "pixel " << x;
        }
    }
}

// A plain full-screen frame takes a few bytes a run of up to 65535 pixels:
// far fewer bytes than its picture, yet a picture like any other.
TEST_F(SequenceTest, AOneColourFullScreenFrameOfThirtyTwoBitsIsRead) {
    constexpr int32_t Width = 1920, Height = 1080;
    const std::vector<uint8_t> colour = {0x30, 0x20, 0x10, 0};
    SequenceRuns runs;
    for (int64_t left = int64_t(Width) * Height; left > 0; left -= 65535)
        runs.Fill(uint16_t(std::min<int64_t>(left, 65535)), colour);
    SequenceWriter writer(Width, Height, 32);
    writer.Frame().Coded({0, 0, Width, Height}, runs);
    ASSERT_TRUE(Open(writer));
    ASSERT_TRUE(reader->SeekFrame(0));
    const VRSDib& dib = reader->GetFrameDib();
    int64_t painted = 0;
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x)
            painted += Pixel24(dib, x, y) == 0x102030;
    EXPECT_EQ(painted, int64_t(Width) * Height);
}

TEST_F(SequenceTest, MaskIsClearExactlyWhereTheFrameHasTheKey) {
    SequenceWriter writer(3, 2, 24);
    writer.Frame().Coded({0, 0, 3, 2}, SequenceRuns().Literal24(6, {0xFF00FF, 1, 0xFF00FF, 2, 3, 0xFF00FF}));
    writer.Frame().Coded({0, 0, 1, 1}, SequenceRuns().Fill24(1, 5));
    const uint32_t magenta = 0xFF00FF; // as a COLORREF too
    ASSERT_TRUE(Open(writer, int32_t(magenta)));
    auto maskRows = [&] {
        std::vector<std::string> rows;
        const VRSDib& mask = reader->GetMaskDib();
        for (int32_t y = 0; y < 2; ++y) {
            std::string row;
            for (int32_t x = 0; x < 3; ++x) {
                int32_t slot = 0;
                row += char('0' + (*mask.PixelAddress(x, y, &slot) >> slot & 1));
            }
            rows.push_back(row);
        }
        return rows;
    };
    ASSERT_TRUE(reader->SeekFrame(0));
    EXPECT_EQ(maskRows(), (std::vector<std::string>{"010", "110"}));
    ASSERT_TRUE(reader->SeekFrame(1));
    EXPECT_EQ(maskRows(), (std::vector<std::string>{"110", "110"}));
}

TEST_F(SequenceTest, FreeReturnsTheReaderToUnread) {
    ASSERT_TRUE(Open(TwoPixelsInTurn(), 3 | int32_t(VRSPaletteIndexFlag)));
    ASSERT_TRUE(reader->SeekFrame(0));
    reader->Free();
    EXPECT_EQ(reader->GetBitmapHeader(), nullptr);
    EXPECT_EQ(reader->GetFrameDib().GetBits(), nullptr);
    EXPECT_EQ(reader->GetMaskDib().GetBits(), nullptr);
    EXPECT_FALSE(reader->SeekFrame(0));
}

} // namespace
