#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "foundation/KTLittleEndian.h"
#include "graphics/VRSImageSequenceReader.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/ByteEdits.h"
#include "tests/support/MemoryResourceBlocks.h"
#include "tests/support/SequenceWriter.h"
#include "vrsfile/KTPackedDib.h"

namespace {

using Writer = SequenceWriter;

// Two 8-bit frames of a 6 x 4 picture, one raw, one coded, and a short
// colour table.
SequenceWriter ValidWriter() {
    SequenceWriter writer(6, 4, 8);
    writer.ColoursUsed(4).Colours({{0, 0, 0, 0}, {1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}});
    writer.Frame().Raw({1, 1, 4, 3}, {1, 2, 3, 3, 2, 1});
    writer.Frame(5000).Coded({0, 0, 6, 4}, SequenceRuns().Fill(5, {2}).Indexed({{1}, {2}, {3}}, {0, 1, 2, 2, 1}).Literal(2, {3, 3}));
    return writer;
}

// What a sequence may make: blocks of its own bytes, and a frame picture no
// larger than the largest picture, whatever few bytes paint it.
size_t Warranted(size_t size) { return std::max(2048 + size, size_t(KTPackedDib::LargestPicture)); }

struct Outcome {
    bool header = false;
    int32_t framesDecoded = 0;
};

// Reads the header and seeks every frame in order, then back to 0; every
// lock must be unlocked and no allocation may pass what the input warrants.
::testing::AssertionResult ReadsSafely(const std::vector<uint8_t>& bytes, Outcome& outcome) {
    MemoryResourceBlocks blocks(bytes);
    AllocationWatch watch;
    {
        VRSImageSequenceReader reader(blocks, MemoryResourceBlocks::Resource, 0x01000002);
        outcome.header = reader.ReadHeader(false);
        int32_t count = 0, micros = 0;
        reader.GetInfo(count, micros);
        for (int32_t i = 0; outcome.header && i < count; ++i)
            outcome.framesDecoded += reader.SeekFrame(i) ? 1 : 0;
        outcome.framesDecoded += outcome.header && reader.SeekFrame(0) ? 1 : 0;
    }
    if (watch.Largest() > Warranted(bytes.size()))
        return ::testing::AssertionFailure() << "allocated " << watch.Largest() << " for " << bytes.size() << " bytes";
    if (blocks.locked != 0)
        return ::testing::AssertionFailure() << blocks.locked << " blocks left locked";
    return ::testing::AssertionSuccess();
}

struct HeaderCase {
    const char* name;
    std::vector<uint8_t> bytes;
};

std::vector<HeaderCase> HeaderCases() {
    const SequenceWriter writer = ValidWriter();
    const std::vector<uint8_t> valid = writer.Build();
    const size_t indexChunk = writer.IndexChunkOffset();
    return {
        {"header size 47", With32(valid, Writer::HeaderSizeField, 47)},
        {"resource of 56 bytes", Cut(valid, 56)},
        {"empty resource", {}},
        {"no VRSI tag", With32(valid, 0, 0x49535257)},
        {"no HDR tag", With32(valid, 8, 0x20524449)},
        {"no INDX tag", With32(valid, indexChunk, 0)},
        {"header size near 2^32", With32(valid, Writer::HeaderSizeField, 0xFFFFFFF0)},
        {"header size past the bytes read", With32(valid, Writer::HeaderSizeField, 1100)},
        {"colours used 300", With32(valid, Writer::ColoursUsedField, 300)},
        {"colours used near 2^32", With32(valid, Writer::ColoursUsedField, 0xFFFFFFFF)},
        {"colours used past the bytes read", Cut(With32(valid, Writer::ColoursUsedField, 200), 400)},
        {"index size 0", With32(valid, indexChunk + 4, 0)},
        {"index size 3", With32(valid, indexChunk + 4, 3)},
        {"frame count past the index", With32(valid, Writer::FrameCountField, 3)},
        {"frame count near 2^31", With32(valid, Writer::FrameCountField, 0x7FFFFFFF)},
        {"negative frame count", With32(valid, Writer::FrameCountField, 0xFFFFFFFF)},
        {"index size past the resource", With32(valid, indexChunk + 4, 0x10000)},
        {"index cut", Cut(valid, indexChunk + 12)},
        {"width 0", With32(valid, Writer::WidthField, 0)},
        {"negative width", With32(valid, Writer::WidthField, 0xFFFFFFFA)},
        {"height 0", With32(valid, Writer::HeightField, 0)},
        {"depth 7", With32(valid, Writer::DepthField, 7)},
        {"picture larger than any picture may be",
         With32(With32(valid, Writer::WidthField, 30000), Writer::HeightField, 30000)},
        {"picture just past the largest picture",
         With32(With32(valid, Writer::WidthField, 8192), Writer::HeightField, 32768)},
    };
}

TEST(ImageSequenceDamage, EachDamagedHeaderFailsToRead) {
    for (const HeaderCase& c : HeaderCases()) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        EXPECT_TRUE(ReadsSafely(c.bytes, outcome));
        EXPECT_FALSE(outcome.header);
    }
}

TEST(ImageSequenceDamage, TheValidSequenceReadsEveryFrame) {
    Outcome outcome;
    EXPECT_TRUE(ReadsSafely(ValidWriter().Build(), outcome));
    EXPECT_TRUE(outcome.header);
    EXPECT_EQ(outcome.framesDecoded, 3);
}

// Index entries that point past the sequence, or end before they start,
// fail that frame's seek; bit 31 of an entry is not part of the offset.
TEST(ImageSequenceDamage, FramesWhoseIndexEntriesAreDamaged) {
    const SequenceWriter writer = ValidWriter();
    const std::vector<uint8_t> valid = writer.Build();
    const size_t entries = writer.IndexChunkOffset() + 8;
    const uint32_t secondStart = LoadLittleEndian32(valid.data() + entries + 4);
    struct EntryCase {
        const char* name;
        std::vector<uint8_t> bytes;
        bool first, second; // the frames decode
    };
    const EntryCase cases[] = {
        {"end past the sequence", With32(valid, entries + 8, 0x7FFFFF00), true, false},
        {"end before the start", With32(valid, entries + 8, secondStart - 1), true, false},
        {"entry between them past the end", With32(valid, entries + 4, 0x7FFFFFF0), false, false},
        {"first start after its end", With32(valid, entries, secondStart + 1), false, true},
        {"bit 31 set", With32(valid, entries + 4, secondStart | 0x80000000), true, true},
        {"sequence cut inside the second frame", Cut(valid, valid.size() - 3), true, false},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryResourceBlocks blocks(c.bytes);
        VRSImageSequenceReader reader(blocks, MemoryResourceBlocks::Resource, -1);
        ASSERT_TRUE(reader.ReadHeader(false));
        EXPECT_EQ(reader.SeekFrame(0), c.first);
        EXPECT_EQ(reader.SeekFrame(1), c.second);
        EXPECT_EQ(reader.GetCurrentFrame(), c.second ? 1 : c.first ? 0 : -1);
    }
}

// A frame whose own chunks are damaged is applied as far as it is sound.
TEST(ImageSequenceDamage, DamagedFrameChunksPaintNothingOutsideThemselves) {
    const SequenceWriter writer = ValidWriter();
    const std::vector<uint8_t> valid = writer.Build();
    const size_t frame = writer.FrameDataBase();
    struct FrameCase {
        const char* name;
        std::vector<uint8_t> bytes;
        uint8_t pixel; // at (1, 1) after frame 0
    };
    const FrameCase cases[] = {
        {"not a FRAM chunk", With32(valid, frame, 0x4D415246 + 1), 0},
        {"FHDR of size 12", With32(valid, frame + 12, 12), 0},
        {"frame size near 2^32", With32(valid, frame + 4, 0xFFFFFFF0), 1},
        {"chunk size near 2^32", With32(valid, frame + 28, 0xFFFFFFF0), 1},
        {"frame size cutting the chunk", With32(valid, frame + 4, 16 + 8 + 3), 0},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryResourceBlocks blocks(c.bytes);
        VRSImageSequenceReader reader(blocks, MemoryResourceBlocks::Resource, -1);
        ASSERT_TRUE(reader.ReadHeader(false));
        ASSERT_TRUE(reader.SeekFrame(0));
        EXPECT_EQ(*reader.GetFrameDib().PixelAddress(1, 1), c.pixel);
    }
}

// Random damage with a fixed seed: every round ends in a refused header or
// in frames painted inside the picture, never in a crash, a lock left
// behind or an oversized allocation. Legal pictures may be large, so the
// rounds are read in shards that run side by side; each shard makes every
// round's bytes, so that the rounds are the same however they are shared.
class ImageSequenceRandomDamage : public testing::TestWithParam<int> {
public:
    static constexpr int Rounds = 3000;
    static constexpr int Shards = 6;
};

TEST_P(ImageSequenceRandomDamage, RandomMutationsEndInAFailureOrAPicture) {
    const std::vector<uint8_t> valid = ValidWriter().Build();
    std::mt19937 random(20261220);
    const std::vector<uint8_t> favourites = {0x00, 0xFF, 0x80, 0x7F, 0x01, 0x02, 0x08, 0x30};
    int headers = 0, refused = 0;
    for (int round = 0; round < Rounds; ++round) {
        const std::vector<uint8_t> bytes = Mutated(valid, random, favourites);
        if (round % Shards != GetParam())
            continue;
        Outcome outcome;
        ASSERT_TRUE(ReadsSafely(bytes, outcome)) << "round " << round;
        ++(outcome.header ? headers : refused);
    }
    EXPECT_GT(headers, 0);
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, ImageSequenceRandomDamage, testing::Range(0, ImageSequenceRandomDamage::Shards));

} // namespace
