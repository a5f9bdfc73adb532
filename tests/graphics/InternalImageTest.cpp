#include <gtest/gtest.h>

#include <memory>

#include "graphics/VRSDrawContext.h"
#include "graphics/VRSInternalImage.h"
#include "tests/support/MemoryResourceBlocks.h"
#include "tests/support/SequenceWriter.h"
#include "tests/support/TestBitmapDC.h"
#include "tests/support/TestGraphicsHost.h"

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

// A 2 x 2 sequence of 8 bits (0 black, 1 red, 2 blue): frame 0 paints
// red, blue over blue, red; frame 1 paints everything red.
std::vector<uint8_t> TwoFrames() {
    SequenceWriter writer(2, 2, 8);
    writer.Colours({{0, 0, 0, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}}).ColoursUsed(3);
    writer.Frame().Raw({0, 0, 2, 2}, {1, 2, 2, 1});
    writer.Frame().Raw({0, 0, 2, 2}, {1, 1, 1, 1});
    return writer.Build();
}

class InternalImageTest : public ::testing::Test {
protected:
    InternalImageTest() {
        host.blocks = &blocks;
        blocks.bytes = TwoFrames();
    }
    void TearDown() override {
        image.reset();
        EXPECT_EQ(blocks.locked, 0);
    }
    VRSInternalImage& Made(const VRSImageParameters& parameters = {}) {
        image = std::make_unique<VRSInternalImage>(MemoryResourceBlocks::Resource, parameters);
        return *image;
    }

    TestGraphicsHost host;
    MemoryResourceBlocks blocks;
    std::unique_ptr<VRSInternalImage> image;
};

TEST_F(InternalImageTest, TheFirstFrameIsThePicture) {
    VRSImageParameters parameters;
    parameters.keepAspect = 0;
    VRSInternalImage& internal = Made(parameters);
    ASSERT_TRUE(internal.Lock());
    EXPECT_EQ(internal.GetParameters().sourceRect, VRSRect(0, 0, 2, 2));
    TestBitmapDC surface(TestBitmapDC::Colour, 4, 4);
    VRSDrawContext context(surface.Get());
    EXPECT_TRUE(internal.Draw(context, {0, 0, 4, 4}, {0, 0, 4, 4}));
    EXPECT_EQ(surface.Picture({{Red, 'R'}, {Blue, 'B'}}), "RRBB\nRRBB\nBBRR\nBBRR\n");
    EXPECT_EQ(internal.GetMask(), nullptr) << "no transparency, no mask";
}

TEST_F(InternalImageTest, LockingTwiceAndUnlockingOnceKeepsTheFrame) {
    VRSInternalImage& internal = Made();
    ASSERT_TRUE(internal.Lock());
    ASSERT_TRUE(internal.Lock());
    EXPECT_EQ(internal.Unlock(), 1);
    ASSERT_NE(internal.GetDib(), nullptr);
    EXPECT_EQ(internal.Unlock(), 0);
    EXPECT_EQ(internal.GetDib(), nullptr) << "the last unlock frees the frame";
    ASSERT_TRUE(internal.Lock()) << "and a new first lock reads it again";
    EXPECT_NE(internal.GetDib(), nullptr);
}

TEST_F(InternalImageTest, TheParametersGiveTheKeyOfTheMask) {
    struct Case {
        int32_t transparency;
        COLORREF colourKey;
        uint8_t paletteIndex;
        int32_t key;
    };
    const Case cases[] = {
        {VRSTransparencyNone, Red, 2, -1},
        {VRSTransparencyColourKey, Red, 2, int32_t(Red)},
        {VRSTransparencyPaletteIndex, Red, 2, 0x01000002},
        {7, Red, 2, -1},
    };
    for (const Case& test : cases) {
        VRSImageParameters parameters;
        parameters.transparency = test.transparency;
        parameters.colourKey = test.colourKey;
        parameters.paletteIndex = test.paletteIndex;
        EXPECT_EQ(VRSInternalImage::KeyFor(parameters), test.key) << "transparency " << test.transparency;
    }
}

TEST_F(InternalImageTest, APaletteIndexKeyMakesThoseFramePixelsTransparent) {
    VRSImageParameters parameters;
    parameters.layout = VRSLayoutOrigin;
    parameters.transparency = VRSTransparencyPaletteIndex;
    parameters.paletteIndex = 2;
    VRSInternalImage& internal = Made(parameters);
    ASSERT_TRUE(internal.Lock());
    EXPECT_TRUE(internal.HitTest(0, 0, {0, 0, 2, 2}));
    EXPECT_FALSE(internal.HitTest(1, 0, {0, 0, 2, 2}));
    TestBitmapDC surface(TestBitmapDC::Colour, 2, 2);
    VRSDrawContext context(surface.Get());
    internal.Draw(context, {0, 0, 2, 2}, {0, 0, 2, 2});
    EXPECT_EQ(surface.Picture({{Red, 'R'}, {Blue, 'B'}}), "R.\n.R\n");
}

TEST_F(InternalImageTest, ASequenceThatCannotBeReadFailsTheLock) {
    const std::vector<uint8_t> good = TwoFrames();
    const std::vector<std::vector<uint8_t>> damaged = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 60),
        std::vector<uint8_t>(200, 0),
    };
    for (const std::vector<uint8_t>& bytes : damaged) {
        blocks.bytes = bytes;
        VRSInternalImage& internal = Made();
        EXPECT_FALSE(internal.Lock()) << bytes.size() << " bytes";
        EXPECT_EQ(internal.GetLockCount(), 0);
        EXPECT_EQ(internal.GetDib(), nullptr);
    }
    host.blocks = nullptr;
    blocks.bytes = good;
    EXPECT_FALSE(Made().Lock()) << "no resource manager";
}

} // namespace
