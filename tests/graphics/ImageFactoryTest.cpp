#include <gtest/gtest.h>

#include "graphics/VRSDIBResourceImage.h"
#include "graphics/VRSImageFactory.h"
#include "graphics/VRSInternalImage.h"
#include "graphics/VRSMetaFileImage.h"
#include "tests/support/MemoryResourceBlocks.h"
#include "tests/support/ResourceWriter.h"
#include "tests/support/SequenceWriter.h"
#include "tests/support/TestGraphicsHost.h"

namespace {

enum class Kind { None, Dib, WindowsMetafile, EnhancedMetafile, Internal };

Kind KindOf(const VRSGfxImage* image) {
    if (!image)
        return Kind::None;
    if (dynamic_cast<const VRSDIBResourceImage*>(image))
        return Kind::Dib;
    if (dynamic_cast<const VRSInternalImage*>(image))
        return Kind::Internal;
    const auto* metafile = dynamic_cast<const VRSMetaFileImage*>(image);
    return metafile->IsEnhanced() ? Kind::EnhancedMetafile : Kind::WindowsMetafile;
}

std::vector<uint8_t> OnePixelSequence() {
    SequenceWriter writer(1, 1, 24);
    writer.Frame().Raw({0, 0, 1, 1}, {0, 0, 255});
    return writer.Build();
}

TEST(VRSImageFactory, TheResourceTypeChoosesTheImage) {
    struct Case {
        int32_t type;
        std::vector<uint8_t> bytes;
        Kind kind;
    };
    const std::vector<uint8_t> picture = PackedDib(1, 1, 24, {0, 0, 255});
    const Case cases[] = {
        {VRSResourceBlocks::PictureFile, picture, Kind::Dib},
        {VRSResourceBlocks::WindowsMetafile, {}, Kind::WindowsMetafile},
        {VRSResourceBlocks::CdrDrawing, {}, Kind::WindowsMetafile},
        {VRSResourceBlocks::EnhancedMetafile, {}, Kind::EnhancedMetafile},
        {VRSResourceBlocks::ImageSequence, OnePixelSequence(), Kind::Internal},
        {VRSResourceBlocks::ImageSequence, picture, Kind::None}, // not a sequence: its lock fails
        {VRSResourceBlocks::ImageSequenceAlternate, OnePixelSequence(), Kind::None},
        {VRSResourceBlocks::WaveSound, picture, Kind::None},
        {VRSResourceBlocks::NoType, picture, Kind::None},
    };
    TestGraphicsHost host;
    MemoryResourceBlocks blocks;
    host.blocks = &blocks;
    for (const Case& test : cases) {
        blocks.type = test.type;
        blocks.bytes = test.bytes;
        const auto image = VRSImageFactory::CreateForResource(MemoryResourceBlocks::Resource, {}, {0, 0, 10, 10});
        EXPECT_EQ(KindOf(image.get()), test.kind) << "type " << test.type;
    }
}

TEST(VRSImageFactory, APictureComesLockedOnceAndNotAtAllWhenItCannotBeLocked) {
    TestGraphicsHost host;
    MemoryResourceBlocks blocks(PackedDib(1, 1, 24, {0, 0, 255}));
    blocks.type = VRSResourceBlocks::PictureFile;
    host.blocks = &blocks;
    auto image = VRSImageFactory::CreateForResource(MemoryResourceBlocks::Resource, {}, {});
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetLockCount(), 1);
    image.reset();
    EXPECT_EQ(blocks.opened, 0);
    blocks.bytes.resize(30);
    EXPECT_EQ(VRSImageFactory::CreateForResource(MemoryResourceBlocks::Resource, {}, {}), nullptr);
    host.blocks = nullptr;
    EXPECT_EQ(VRSImageFactory::CreateForResource(MemoryResourceBlocks::Resource, {}, {}), nullptr);
}

TEST(VRSImageFactory, AnEnhancedMetafileResourceGivesAnEnhancedImage) {
    TestGraphicsHost host;
    MemoryResourceBlocks blocks(std::vector<uint8_t>(10));
    blocks.type = VRSResourceBlocks::EnhancedMetafile;
    host.blocks = &blocks;
    const auto image = VRSImageFactory::CreateForResource(MemoryResourceBlocks::Resource, {}, {0, 0, 7, 3});
    ASSERT_NE(dynamic_cast<VRSMetaFileImage*>(image.get()), nullptr);
    int32_t width = 0, height = 0, depth = 0;
    image->GetSize(width, height, depth);
    EXPECT_EQ(std::vector<int32_t>({width, height, depth}), std::vector<int32_t>({7, 3, -1})) << "the rect's size";
}

} // namespace
