#include <gtest/gtest.h>

#include <memory>

#include "graphics/VRSDrawContext.h"
#include "foundation/KTLittleEndian.h"
#include "graphics/VRSMetaFileImage.h"
#include "tests/support/ByteEdits.h"
#include "tests/support/MemoryResourceBlocks.h"
#include "tests/support/MetafileRecorder.h"
#include "tests/support/TestBitmapDC.h"
#include "tests/support/TestGraphicsHost.h"

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Black = RGB(0, 0, 0);

// The recorded frame filled red.
void FillRed(HDC dc) { FramedRectangle(dc, Red, Red, {0, 0, RecordedWidth, RecordedHeight}); }

class MetaFileImageTest : public ::testing::Test {
protected:
    MetaFileImageTest() { host.blocks = &blocks; }
    void TearDown() override { EXPECT_EQ(blocks.opened, 0) << "the resource is closed once the metafile is made"; }

    VRSMetaFileImage& Made(const std::vector<uint8_t>& bytes, bool enhanced, bool keepAspect = false) {
        blocks.bytes = bytes;
        VRSImageParameters parameters;
        parameters.keepAspect = keepAspect;
        image = std::make_unique<VRSMetaFileImage>(MemoryResourceBlocks::Resource, parameters, enhanced,
                                                   VRSRect(0, 0, 30, 20));
        return *image;
    }
    // Whether the pixels of the column x from top to bottom are red.
    std::string Column(int x) {
        std::string column;
        for (int y = 0; y < 10; ++y)
            column += surface.Pixel(x, y) == Red ? 'R' : surface.Pixel(x, y) == Black ? '.' : '?';
        return column;
    }

    TestGraphicsHost host;
    MemoryResourceBlocks blocks;
    TestBitmapDC surface{TestBitmapDC::Colour, 10, 10};
    VRSDrawContext context{surface.Get()};
    std::unique_ptr<VRSMetaFileImage> image;
};

struct MetafileCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool enhanced;
};

TEST_F(MetaFileImageTest, EachKindPlaysIntoTheDestinationRect) {
    const std::vector<uint8_t> windows = WindowsBytes(RecordWindows(FillRed));
    const MetafileCase cases[] = {
        {"enhanced", EnhancedBytes(RecordEnhanced(FillRed)), true},
        {"Windows", windows, false},
        {"placeable Windows", Placeable(windows, {0, 0, 100, 100}), false},
    };
    for (const MetafileCase& test : cases) {
        SCOPED_TRACE(test.name);
        surface.Fill(Black);
        VRSMetaFileImage& metafile = Made(test.bytes, test.enhanced);
        EXPECT_TRUE(metafile.HasMetafile());
        EXPECT_EQ(metafile.GetLockCount(), 1) << "locked once from the start";
        EXPECT_TRUE(metafile.Draw(context, {2, 3, 8, 7}, {0, 0, 10, 10}));
        EXPECT_EQ(Column(1), "..........");
        EXPECT_EQ(Column(4), "...RRRR...");
        EXPECT_EQ(Column(9), "..........");
        EXPECT_TRUE(metafile.MatchesPalette());
    }
}

TEST_F(MetaFileImageTest, APlaceableBoundingBoxGivesTheSizeAndTheAspectRatioKept) {
    VRSMetaFileImage& metafile = Made(Placeable(WindowsBytes(RecordWindows(FillRed)), {0, 0, 2000, 1000}), false, true);
    int32_t width = 0, height = 0, depth = 0;
    metafile.GetSize(width, height, depth);
    EXPECT_EQ(std::vector<int32_t>({width, height, depth}), std::vector<int32_t>({2000, 1000, -1}));
    EXPECT_TRUE(metafile.Draw(context, {0, 0, 10, 10}, {0, 0, 10, 10}));
    EXPECT_EQ(Column(5), "..RRRRR...") << "10 x 5, centred";
}

TEST_F(MetaFileImageTest, TheClipRectLimitsThePlayback) {
    VRSMetaFileImage& metafile = Made(EnhancedBytes(RecordEnhanced(FillRed)), true);
    EXPECT_TRUE(metafile.Draw(context, {0, 0, 10, 10}, {0, 0, 10, 4}));
    EXPECT_EQ(Column(5), "RRRR......");
}

// Each gives an image without a metafile, which draws nothing and answers
// false, and keeps the default rect's size.
TEST_F(MetaFileImageTest, ShortOrDamagedDataGivesNoMetafile) {
    const std::vector<uint8_t> enhanced = EnhancedBytes(RecordEnhanced(FillRed));
    const std::vector<uint8_t> windows = WindowsBytes(RecordWindows(FillRed));
    // A Windows metafile's size in words lies at byte 6 of its header.
    const MetafileCase cases[] = {
        {"an enhanced metafile of 100 bytes", Cut(enhanced, 100), true},
        {"a Windows metafile of 40 bytes", Cut(windows, 40), false},
        {"a Windows metafile longer than its data", With32(windows, 6, uint32_t(windows.size() / 2 + 1)), false},
        {"a Windows size that would wrap", With32(windows, 6, 0x80000000), false},
        {"a Windows size shorter than its header", With32(windows, 6, 8), false},
        {"a placeable header with too little behind it", Cut(Placeable(windows, {0, 0, 30, 20}), 41), false},
        {"not a metafile", std::vector<uint8_t>(200, 0xAB), true},
        // An enhanced metafile's total size lies at byte 48 of its header.
        {"an enhanced metafile longer than its data", With32(enhanced, 48, uint32_t(enhanced.size() + 1)), true},
        {"an enhanced header without its signature", With32(enhanced, 40, 0), true},
        // The platform's player trusts every record's size (at byte 4 of
        // each), up to the end-of-file record of 20 bytes.
        {"an enhanced record of size 0", With32(enhanced, LoadLittleEndian32(&enhanced[4]) + 4, 0), true},
        {"an enhanced record past the end", With32(enhanced, LoadLittleEndian32(&enhanced[4]) + 4, 0x10000), true},
        {"an enhanced record size not of whole words", With32(enhanced, LoadLittleEndian32(&enhanced[4]) + 4, 10),
         true},
        {"no end-of-file record", With32(enhanced, enhanced.size() - 20, EMR_SETBKMODE), true},
        // A Windows record's size in words starts it, behind the 18-byte header.
        {"a Windows record of size 0", With32(windows, 18, 0), false},
        {"a Windows record past the end", With32(windows, 18, 0x8000), false},
        {"a Windows header larger than the metafile", With16(windows, 2, 0x4000), false},
    };
    for (const MetafileCase& test : cases) {
        SCOPED_TRACE(test.name);
        VRSMetaFileImage& metafile = Made(test.bytes, test.enhanced);
        EXPECT_FALSE(metafile.HasMetafile());
        EXPECT_FALSE(metafile.Draw(context, {0, 0, 10, 10}, {0, 0, 10, 10}));
        int32_t width = 0, height = 0, depth = 0;
        metafile.GetSize(width, height, depth);
        EXPECT_EQ(std::vector<int32_t>({width, height}), std::vector<int32_t>({30, 20}));
    }
    EXPECT_EQ(Column(5), "..........");
}

TEST_F(MetaFileImageTest, AnEmptyDestinationPlaysNothing) {
    VRSMetaFileImage& metafile = Made(EnhancedBytes(RecordEnhanced(FillRed)), true, true);
    EXPECT_TRUE(metafile.Draw(context, {5, 0, 5, 10}, {0, 0, 10, 10}));
    EXPECT_TRUE(metafile.Draw(context, {0, 5, 10, 5}, {0, 0, 10, 10}));
    EXPECT_EQ(Column(5), "..........");
}

TEST_F(MetaFileImageTest, AResourceThatCannotBeOpenedGivesNoMetafile) {
    blocks.failLocks = true;
    EXPECT_FALSE(Made(EnhancedBytes(RecordEnhanced(FillRed)), true).HasMetafile());
}

} // namespace
