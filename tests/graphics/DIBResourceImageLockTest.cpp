#include "graphics/VRSPalette.h"
#include "tests/graphics/ImageTestBase.h"
#include "tests/support/ByteEdits.h"

namespace {

class DIBResourceImageLockTest : public ImageTestBase {
protected:
    VRSDIBResourceImage& Made() {
        image = std::make_unique<VRSDIBResourceImage>(MemoryResourceBlocks::Resource, VRSImageParameters());
        return *image;
    }
};

TEST_F(DIBResourceImageLockTest, LocksNestAndOnlyTheLastUnlockClosesTheResource) {
    VRSDIBResourceImage& dib = Made();
    EXPECT_EQ(dib.GetDib(), nullptr) << "nothing before the first lock";
    ASSERT_TRUE(dib.Lock());
    ASSERT_TRUE(dib.Lock());
    EXPECT_EQ(blocks.opened, 1);
    EXPECT_EQ(dib.Unlock(), 1);
    ASSERT_NE(dib.GetDib(), nullptr) << "still locked once";
    int32_t width = 0, height = 0, depth = 0;
    dib.GetSize(width, height, depth);
    EXPECT_EQ(std::vector<int32_t>({width, height, depth}), std::vector<int32_t>({3, 2, 24}));
    EXPECT_EQ(dib.GetBitmapInfo(), dib.GetDib()->GetHeader());
    EXPECT_EQ(dib.Unlock(), 0);
    EXPECT_EQ(blocks.opened, 0);
    EXPECT_EQ(dib.GetDib(), nullptr);
    EXPECT_EQ(dib.Unlock(), 0) << "an unlocked image stays unlocked";
    EXPECT_EQ(blocks.opened, 0);
}

TEST_F(DIBResourceImageLockTest, DestroyingALockedImageClosesTheResource) {
    VRSDIBResourceImage& dib = Made();
    ASSERT_TRUE(dib.Lock());
    ASSERT_TRUE(dib.Lock());
    image.reset();
    EXPECT_EQ(blocks.opened, 0);
}

// Where a packed DIB's header keeps its fields.
constexpr size_t SizeAt = 0, WidthAt = 4, HeightAt = 8, DepthAt = 14, CompressionAt = 16, ColoursUsedAt = 32;

struct DamageCase {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t type;
};

// Each fails the lock, leaves the image unlocked and the resource closed.
TEST_F(DIBResourceImageLockTest, DamagedOrWrongDataFailsTheLock) {
    const std::vector<uint8_t> six = SixColours();
    const DamageCase cases[] = {
        {"not a picture file", six, VRSResourceBlocks::WindowsMetafile},
        {"an OS/2 header of 12 bytes", With32(six, SizeAt, 12), VRSResourceBlocks::PictureFile},
        {"shorter than a header", Cut(six, 39), VRSResourceBlocks::PictureFile},
        {"the colour table past the data", With16(With32(six, ColoursUsedAt, 256), DepthAt, 8),
         VRSResourceBlocks::PictureFile},
        {"a colour count that would wrap", With32(six, ColoursUsedAt, 0x40000001), VRSResourceBlocks::PictureFile},
        {"the rows past the data", Cut(six, six.size() - 1), VRSResourceBlocks::PictureFile},
        {"more rows than the data holds", With32(six, HeightAt, 3), VRSResourceBlocks::PictureFile},
        {"rows so wide they would wrap", With32(six, WidthAt, 0x7FFFFFFF), VRSResourceBlocks::PictureFile},
        {"run-length coded rows", With32(six, CompressionAt, BI_RLE8), VRSResourceBlocks::PictureFile},
        {"no pixels", With32(six, WidthAt, 0), VRSResourceBlocks::PictureFile},
        {"an unknown depth", With16(six, DepthAt, 3), VRSResourceBlocks::PictureFile},
    };
    for (const DamageCase& test : cases) {
        SCOPED_TRACE(test.name);
        blocks.bytes = test.bytes;
        blocks.type = test.type;
        VRSDIBResourceImage& dib = Made();
        EXPECT_FALSE(dib.Lock());
        EXPECT_EQ(dib.GetLockCount(), 0);
        EXPECT_EQ(dib.GetDib(), nullptr);
        EXPECT_EQ(blocks.opened, 0);
        EXPECT_TRUE(dib.Draw(context, {0, 0, 10, 5}, {0, 0, 10, 5}));
        EXPECT_FALSE(dib.HitTest(0, 0, {0, 0, 10, 5}));
    }
    EXPECT_EQ(surface.Picture(), Blank);
}

TEST_F(DIBResourceImageLockTest, AResourceThatCannotBeOpenedOrNoManagerFailsTheLock) {
    blocks.failLocks = true;
    EXPECT_FALSE(Made().Lock());
    blocks.failLocks = false;
    host.blocks = nullptr;
    EXPECT_FALSE(Made().Lock());
    EXPECT_EQ(blocks.opened, 0);
}

TEST_F(DIBResourceImageLockTest, AFirstLockAgainForgetsTheEarlierPictureFilesKey) {
    blocks.pictureKey = int32_t(Yellow);
    VRSDIBResourceImage& dib = Made();
    ASSERT_TRUE(dib.Lock());
    EXPECT_EQ(dib.GetTransparentKey(), int32_t(Yellow));
    ASSERT_NE(dib.GetMask(), nullptr);
    dib.Unlock();
    blocks.bytes.pop_back();
    EXPECT_FALSE(dib.Lock());
    EXPECT_EQ(dib.GetTransparentKey(), -1);
    EXPECT_EQ(dib.GetMask(), nullptr);
}

struct PaletteCase {
    const char* name;
    std::vector<uint8_t> picture;
    bool withPalette;
    bool matches;
};

TEST_F(DIBResourceImageLockTest, MatchesPaletteComparesTheColoursBothTablesHave) {
    const RGBQUAD grey[3] = {{0, 0, 0, 0}, {128, 128, 128, 0}, {255, 255, 255, 0}};
    const std::vector<RGBQUAD> same(grey, grey + 3);
    const std::vector<RGBQUAD> other = {{0, 0, 0, 0}, {128, 128, 127, 0}, {255, 255, 255, 0}};
    std::vector<RGBQUAD> longer = same;
    longer.push_back({1, 2, 3, 0});
    const PaletteCase cases[] = {
        {"8 bits, the same colours", PackedDib(1, 1, 8, {0}, same), true, true},
        {"8 bits, one colour differs", PackedDib(1, 1, 8, {0}, other), true, false},
        {"8 bits, more colours than the palette", PackedDib(1, 1, 8, {0}, longer), true, true},
        {"8 bits, fewer colours than the palette", PackedDib(1, 1, 8, {0}, {grey[0], grey[1]}), true, true},
        {"8 bits without a palette", PackedDib(1, 1, 8, {0}, other), false, true},
        {"24 bits", SixColours(), true, true},
    };
    VRSPalette palette(grey, 3);
    for (const PaletteCase& test : cases) {
        SCOPED_TRACE(test.name);
        blocks.bytes = test.picture;
        host.palette = test.withPalette ? &palette : nullptr;
        VRSDIBResourceImage& dib = Made();
        ASSERT_TRUE(dib.Lock());
        EXPECT_EQ(dib.MatchesPalette(), test.matches);
    }
}

} // namespace
