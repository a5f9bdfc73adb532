/*
 * Feeds KTFlic animations whose sizes, counts and skips do not fit their data or their picture,
 * and checks that it clips them, ends the frame early or refuses to open. FlicWriter builds the
 * bytes, ByteEdits damages them, and PlaysSafely plays the result while it watches allocations,
 * the frame time and the padding behind each row. The table-driven tests then open the same bytes
 * in a fresh KTFlic and compare pixels or colours, relying on Open to paint the first frame. The
 * last test repeats the playing on random damage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "graphics/VRSDib.h"
#include "media/KTFlic.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/ByteEdits.h"
#include "tests/support/FlicWriter.h"
#include "vrsfile/KTPackedDib.h"

namespace {

// An odd width on purpose: DIB rows are padded to 4 bytes, so each row has a byte behind it that
// an overrun would hit, and word deltas, which write pixels in pairs, reach the edge with half a
// pair.
constexpr uint16_t Width = 3, Height = 3;

// What an animation may make: its frame picture, which may be as large as
// any one picture however few bytes paint it.
size_t Warranted(size_t size) { return std::max(2048 + size, size_t(KTPackedDib::LargestPicture)); }

// Opens the bytes and visits every frame, then frame 0 again; the picture
// must keep the bytes after each row untouched.
::testing::AssertionResult PlaysSafely(const std::vector<uint8_t>& bytes, bool& opened) {
    // Has to stand before the animation is opened, or the allocations made by Open would be
    // missed.
    AllocationWatch watch;
    KTFlic flic;
    opened = flic.Open(bytes.data(), uint32_t(bytes.size()));
    int32_t count = 0, micros = 0, ms = 0;
    flic.GetTiming(count, micros);
    // Frames are visited in order, since a delta frame changes the picture the one before it left.
    // The results are ignored: a damaged frame may fail, as long as it does no harm.
    for (int32_t i = 0; opened && i < count; ++i)
        flic.GetFrame(i, ms);
    if (opened)
        flic.GetFrame(0, ms);
    // The limit is for the largest single allocation, not for their sum.
    if (watch.Largest() > Warranted(bytes.size()))
        return ::testing::AssertionFailure() << "allocated " << watch.Largest() << " for " << bytes.size() << " bytes";
    if (opened && micros < KTVideoStream::ShortestFrame)
        return ::testing::AssertionFailure() << micros << " microseconds a frame";
    const VRSDib& dib = *flic.GetDIB();
    // Starts at the width, not at 0: these are the padding bytes, which are expected to be still
    // zero after playing.
    for (int32_t y = 0; opened && y < dib.GetHeight(); ++y)
        for (int32_t x = dib.GetWidth(); x < dib.GetStride(); ++x)
            if (dib.RowAddress(y)[x] != 0)
                return ::testing::AssertionFailure() << "row " << y << " written at " << x;
    return ::testing::AssertionSuccess();
}

std::vector<uint8_t> OneChunk(bool flc, uint16_t type, const std::vector<uint8_t>& body) {
    FlicWriter writer(flc, Width, Height);
    writer.Frame().Chunk(type, body);
    return writer.Build();
}

// Lists the picture row by row from the top, without the padding. It reads Width by Height pixels
// whatever the animation's size, so it serves the 3 x 3 ones.
std::vector<uint8_t> Pixels(const KTFlic& flic) {
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x)
            pixels.push_back(*flic.GetDIB()->PixelAddress(x, y));
    return pixels;
}

TEST(FlicDamage, WritesStopAtTheEdgesOfThePictureAndThePalette) {
    const std::vector<uint8_t> longRow(200, 5);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> pixels;
    };
    // In a byte run, a positive count repeats one value and a negative one copies literals; in a
    // byte delta it is the other way round. The literal run of 100 fives fills row 0, and the rows
    // below read the fives that are left as a packet byte, a count of 5 and the value 5. In a word
    // delta a negative line word skips rows: 0xFFFE is -2, so the line after it lands on row 2,
    // and 0xC000 skips 16384. Its copy at column 2 keeps one byte of the first pair.
    const Case cases[] = {
        {"a byte run past the width",
         OneChunk(false, KTFlic::ByteRun, FlicBody().Byte(0).Byte(100).Byte(4).Data()),
         {4, 4, 4, 0, 0, 0, 0, 0, 0}},
        {"a literal run past the width",
         OneChunk(false, KTFlic::ByteRun, FlicBody().Byte(0).Byte(uint8_t(-100)).Bytes(longRow).Data()),
         {5, 5, 5, 5, 5, 5, 5, 5, 5}},
        {"more byte-run lines than the picture has",
         OneChunk(false, KTFlic::ByteRun, FlicBody().Bytes({0, 3, 1, 0, 3, 2, 0, 3, 3, 0, 3, 4, 0, 3, 5}).Data()),
         {1, 1, 1, 2, 2, 2, 3, 3, 3}},
        {"a byte-delta skip past the height",
         OneChunk(false, KTFlic::ByteDelta, FlicBody().Word(1000).Word(1).Byte(1).Byte(0).Byte(1).Byte(9).Data()),
         {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"more byte-delta lines than the picture has",
         OneChunk(false, KTFlic::ByteDelta,
                  FlicBody().Word(2).Word(50).Bytes({1, 0, uint8_t(-3), 6, 1, 0, uint8_t(-3), 7}).Data()),
         {0, 0, 0, 0, 0, 0, 6, 6, 6}},
        {"a byte-delta skip past the width",
         OneChunk(false, KTFlic::ByteDelta,
                  FlicBody()
                      .Word(0)
                      .Word(1)
                      .Byte(2)
                      .Byte(250)
                      .Byte(3)
                      .Bytes({1, 2, 3})
                      .Byte(0)
                      .Byte(uint8_t(-100))
                      .Byte(8)
                      .Data()),
         {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a byte-delta copy past the width",
         OneChunk(false, KTFlic::ByteDelta, FlicBody().Word(0).Word(1).Byte(1).Byte(2).Byte(100).Bytes(longRow).Data()),
         {0, 0, 5, 0, 0, 0, 0, 0, 0}},
        {"a word-delta skip past the height",
         OneChunk(true, KTFlic::WordDelta, FlicBody().Word(1).Word(0xC000).Word(1).Bytes({0, 1, 9, 9}).Data()),
         {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"more word-delta lines than the picture has",
         OneChunk(true, KTFlic::WordDelta,
                  FlicBody()
                      .Word(500)
                      .Word(0xFFFE)
                      .Word(1)
                      .Bytes({0, uint8_t(-100), 7, 7})
                      .Word(1)
                      .Bytes({0, 1, 1, 1})
                      .Data()),
         {0, 0, 0, 0, 0, 0, 7, 7, 7}},
        {"a word-delta copy past the width",
         OneChunk(true, KTFlic::WordDelta, FlicBody().Word(1).Word(1).Byte(2).Byte(100).Bytes(longRow).Data()),
         {0, 0, 5, 0, 0, 0, 0, 0, 0}},
        {"a copy chunk longer than the picture", OneChunk(false, KTFlic::Copy, longRow), {5, 5, 5, 5, 5, 5, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool opened = false;
        EXPECT_TRUE(PlaysSafely(c.bytes, opened));
        ASSERT_TRUE(opened);
        KTFlic flic;
        // A fresh animation, without a call to GetFrame: the pixels compared are those Open itself
        // has painted.
        ASSERT_TRUE(flic.Open(c.bytes.data(), uint32_t(c.bytes.size())));
        EXPECT_EQ(Pixels(flic), c.pixels);
    }
}

TEST(FlicDamage, PalettePacketsPastEntry255AreDropped) {
    std::vector<FlicColour> ten(10, FlicColour{1, 2, 3});
    struct Case {
        const char* name;
        std::vector<FlicPalettePacket> packets;
        int lastChanged;
    };
    // A packet skips entries from where the last one ended, then sets its colours. 250 and ten
    // colours would reach 259, so entries 250 to 255 are set and four colours dropped. In the last
    // case the first packet sets entry 200 and leaves off at 201; the skip of 100 leads to 301,
    // and its ten colours are lost.
    const Case cases[] = {
        {"skip 250, ten colours", {{250, ten}}, 255},
        {"256 colours after a skip of 100", {{100, std::vector<FlicColour>(256, FlicColour{1, 2, 3})}}, 255},
        {"a skip past the end", {{200, {{1, 2, 3}}}, {100, ten}}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlicWriter writer(false, Width, Height);
        writer.Frame().Palette(KTFlic::Colour256, c.packets);
        const std::vector<uint8_t> bytes = writer.Build();
        KTFlic flic;
        ASSERT_TRUE(flic.Open(bytes.data(), uint32_t(bytes.size())));
        if (c.lastChanged >= 0) {
            EXPECT_EQ(flic.GetDIB()->GetColourTable()[c.lastChanged].rgbBlue, 3);
        }
        // Colours past entry 255 must not wrap round to the start of the table: in the first case
        // entry 256 would land on entry 0.
        EXPECT_EQ(flic.GetDIB()->GetColourTable()[0].rgbBlue, 0);
    }
}

TEST(FlicDamage, SizesPastTheDataEndTheFrameOrFailIt) {
    FlicWriter writer(false, Width, Height);
    writer.Frame().Copy({1, 2, 3, 4, 5, 6, 7, 8, 9}).Black();
    const std::vector<uint8_t> valid = writer.Build();
    // The frame header takes 16 bytes and a chunk header 6, so the black chunk starts behind the
    // copy chunk's header and its 9 pixels.
    const size_t frame = writer.FrameOffset(0), chunk = frame + 16, second = chunk + 6 + 9;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool opens;
        uint8_t firstPixel;
    };
    // Damage to the frame's own size or type makes Open fail; damage to a chunk merely ends the
    // frame, and what was painted before it stays. The first pixel tells how far it got: 1 after
    // the copy chunk, 0 when that chunk was not reached or the black one ran too. In the cases
    // that do not open, the pixel is not looked at.
    const Case cases[] = {
        {"a frame size past the data", With32(valid, frame, 0xFFFFFFF0), false, 0},
        {"a frame size under its header", With32(valid, frame, 8), false, 0},
        {"another frame type", With16(valid, frame + 4, 0xF100), false, 0},
        {"a cut frame", Cut(valid, valid.size() - 3), false, 0},
        {"a chunk size past the frame", With32(valid, chunk, 0x7FFFFFFF), true, 0},
        {"a chunk size of 0", With32(valid, chunk, 0), true, 0},
        {"a second chunk past the frame", With32(valid, second, 100), true, 1},
        {"more chunks than the frame holds", With16(valid, frame + 6, 0xFFFF), true, 0},
        {"fewer chunks: the black one left out", With16(valid, frame + 6, 1), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool opened = false;
        EXPECT_TRUE(PlaysSafely(c.bytes, opened));
        EXPECT_EQ(opened, c.opens);
        KTFlic flic;
        if (flic.Open(c.bytes.data(), uint32_t(c.bytes.size()))) {
            EXPECT_EQ(*flic.GetDIB()->PixelAddress(0, 0), c.firstPixel);
        }
    }
}

// A 5 x 4 FLI and FLC of every chunk type and a ring frame.
std::vector<uint8_t> Valid(bool flc) {
    // Twenty pixels, row by row at 5 a row. The second picture differs in two of them: index 6 is
    // column 1 of row 1, index 13 column 3 of row 2.
    const std::vector<uint8_t> first = {1, 1, 1, 2, 3, 4, 4, 4, 4, 4, 5, 6, 7, 8, 9, 9, 9, 9, 1, 1};
    std::vector<uint8_t> second = first;
    second[6] = 7;
    second[13] = 2;
    FlicWriter writer(flc, 5, 4);
    writer.Speed(3);
    writer.Frame().Palette(KTFlic::Colour256, {{0, {{1, 2, 3}, {4, 5, 6}}}}).ByteRun(first, 5);
    FlicFrame& delta = writer.Frame().Palette(KTFlic::Colour64, {{3, {{9, 9, 9}}}});
    // Both branches lead from the first picture to the second. The byte delta is written by hand:
    // skip one row, change two; in the first, skip 1 pixel and copy a 7, in the next, skip 3 and
    // copy a 2.
    if (flc)
        delta.WordDelta(first, second, 5);
    else
        delta.Chunk(KTFlic::ByteDelta, FlicBody().Word(1).Word(2).Bytes({1, 1, 1, 7, 1, 3, 1, 2}).Data());
    writer.Frame().Copy(second);
    writer.RingFrame().Black().ByteRun(first, 5);
    return writer.Build();
}

// Random damage with a fixed seed: every round ends in a failed open or a
// picture, never in a crash, a hang, a write outside the picture or an
// oversized allocation.
TEST(FlicDamage, RandomMutationsEndInAFailureOrAPicture) {
    const std::vector<uint8_t> favourites = {0x00, 0xFF, 0x80, 0x7F, 0x01, 0x02, 0x10, 0xC0};
    for (bool flc : {false, true}) {
        SCOPED_TRACE(flc ? "FLC" : "FLI");
        const std::vector<uint8_t> valid = Valid(flc);
        bool opened = false;
        // The undamaged animation has to play first, or the failures below would say nothing about
        // the damage.
        ASSERT_TRUE(PlaysSafely(valid, opened));
        ASSERT_TRUE(opened);
        // The generator's sequence is fixed by the C++ standard, so a round that fails can be
        // repeated by its number.
        std::mt19937 random(flc ? 20261224 : 20261225);
        int opens = 0, refusals = 0;
        for (int round = 0; round < 2000; ++round) {
            // Each round damages the valid bytes afresh, so damage does not pile up from round to
            // round.
            const std::vector<uint8_t> bytes = Mutated(valid, random, favourites, 128);
            ASSERT_TRUE(PlaysSafely(bytes, opened)) << "round " << round;
            ++(opened ? opens : refusals);
        }
        // Both outcomes have to occur: if no round opened, the decoder would hardly be tested, and
        // if none was refused, the damage would not reach the checks in Open.
        EXPECT_GT(opens, 0);
        EXPECT_GT(refusals, 0);
    }
}

} // namespace
