// The resource manager as the images' resource blocks: the images of the
// drawing code reach it through the application, which is their graphics host.
#include "graphics/VRSDIBResourceImage.h"
#include "graphics/VRSDrawContext.h"
#include "tests/core/resources/ResourceTestBase.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/TestBitmapDC.h"
#include "vrsfile/VRSExternalResourceIdentifier.h"

namespace {

constexpr int32_t PictureSlot = 9, CutPictureSlot = 10;

// A 2 x 1 picture, red then blue, stored as a packed DIB.
std::vector<uint8_t> RedBlue() { return PackedDib(2, 1, 24, {0, 0, 255, 255, 0, 0}); }

class ResourceImageTest : public ResourceTestBase {
protected:
    ResourceImageTest() : stored(WithPictures()) {
        player.UsePublication(stored.Path());
        resources = &player.InstallResourceManager(1000);
    }

    static std::vector<uint8_t> WithPictures() {
        PublicationWriter pub;
        ResourceSlot(pub, PictureSlot, RedBlue());
        const std::vector<uint8_t> cut = RedBlue();
        ResourceSlot(pub, CutPictureSlot, std::vector<uint8_t>(cut.begin(), cut.end() - 1));
        return pub.Build();
    }
    // The picture drawn 1:1 into a 2 x 1 surface.
    std::string Drawn(VRSGfxImage& image) {
        TestBitmapDC surface(TestBitmapDC::Colour, 2, 1);
        VRSDrawContext context(surface.Get());
        EXPECT_TRUE(image.Draw(context, {0, 0, 2, 1}, {0, 0, 2, 1}));
        return surface.Picture({{RGB(255, 0, 0), 'R'}, {RGB(0, 0, 255), 'B'}});
    }

    TempFile stored;
};

TEST_F(ResourceImageTest, AStoredPictureIsLockedInTheManagerWhileTheImageIsLocked) {
    const uint32_t id = Stored(PictureSlot);
    VRSDIBResourceImage image(id, VRSImageParameters());
    ASSERT_TRUE(image.Lock());
    EXPECT_EQ(resources->GetResource(id)->GetOpenCount(), 1);
    EXPECT_EQ(Drawn(image), "RB\n");
    EXPECT_EQ(image.GetTransparentKey(), -1);
    image.Unlock();
    EXPECT_EQ(resources->GetResource(id)->GetOpenCount(), 0);
    EXPECT_TRUE(IsLoaded(id)) << "the bytes stay cached after the last unlock";
}

TEST_F(ResourceImageTest, AnOutsidePictureFileIsItsDecodedPicture) {
    TempFile bmp(BmpWriter(2, 1, 24).Fill([](int32_t x, int32_t) { return x == 0 ? 0xFF0000u : 0x0000FFu; }).Build(),
                 ".bmp");
    const VRSExternalResourceIdentifier identifier(bmp.Path().c_str(), VRSExternalResourceIdentifier::LocationAsIs,
                                                   VRSExternalResourceIdentifier::ResourceImage);
    const uint32_t id = resources->AddExternal(identifier, 0, 0, 0);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(resources->GetResourceType(id), VRSResourceManager::PictureFile);
    EXPECT_EQ(resources->GetPictureKey(id), -1) << "none of the formats read carries a key";
    VRSDIBResourceImage image(id, VRSImageParameters());
    ASSERT_TRUE(image.Lock());
    EXPECT_EQ(Drawn(image), "RB\n");
}

TEST_F(ResourceImageTest, AStoredPictureCutShortIsNotLockedAndLeavesTheResourceClosed) {
    const uint32_t id = Stored(CutPictureSlot);
    VRSDIBResourceImage image(id, VRSImageParameters());
    EXPECT_FALSE(image.Lock());
    EXPECT_EQ(resources->GetResource(id)->GetOpenCount(), 0);
    EXPECT_FALSE(resources->GetResource(id)->IsInUse());
}

TEST_F(ResourceImageTest, ResourcesThatNameNothingGiveNothing) {
    EXPECT_EQ(resources->GetPictureKey(0x7FFF0000), -1);
    VRSDIBResourceImage image(0x7FFF0000, VRSImageParameters());
    EXPECT_FALSE(image.Lock());
}

} // namespace
