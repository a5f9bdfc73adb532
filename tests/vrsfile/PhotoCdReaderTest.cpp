#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempFile.h"
#include "vrsfile/KTImageLoader.h"
#include "vrsfile/KTPhotoCdReader.h"

namespace {

std::vector<uint8_t> Text(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Installs a reader over one of the library doubles that the build places
// beside this program, and removes it again.
class PhotoCdTest : public ::testing::Test {
protected:
    void Use(const char* library) {
        reader = std::make_unique<KTPhotoCdReader>(library);
        KTImageImporter::Install(KTImageImporter::PhotoCd, reader.get());
    }
    void TearDown() override { KTImageImporter::Install(KTImageImporter::PhotoCd, nullptr); }

    std::unique_ptr<KTPhotoCdReader> reader;
};

using OpenHandles = int32_t(__stdcall*)();

TEST_F(PhotoCdTest, LoadsThePictureThroughTheLibrary) {
    Use("pcdlib32");
    // Held loaded here, the library keeps its count of open handles across
    // the reader's own loading and freeing.
    HMODULE library = LoadLibraryA("pcdlib32");
    ASSERT_NE(library, nullptr);
    const auto openHandles =
        reinterpret_cast<OpenHandles>(reinterpret_cast<void*>(GetProcAddress(library, "PCDdoubleOpenHandles")));
    ASSERT_NE(openHandles, nullptr);
    TempFile picture(Text("PCD 5 3 102030"), ".pcd");
    KTImageLoader loader;
    ASSERT_TRUE(loader.Load(picture.Path().c_str()));
    ASSERT_EQ(loader.GetDibSize(), 40u + 16 * 3);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(loader.GetDib());
    EXPECT_EQ(header->biWidth, 5);
    const uint8_t* pixel = loader.GetDib() + 40;
    EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2]}), (std::vector<int>{0x30, 0x20, 0x10}));
    EXPECT_EQ(openHandles(), 0) << "the picture's handle was closed";
    FreeLibrary(library);
}

TEST_F(PhotoCdTest, PictureTheLibraryRefusesFails) {
    Use("pcdlib32");
    TempFile picture(Text("not a picture"), ".pcd");
    KTImageLoader loader;
    EXPECT_FALSE(loader.Load(picture.Path().c_str()));
    EXPECT_FALSE(loader.Load((picture.Path() + ".pcd").c_str())) << "a missing file";
}

TEST_F(PhotoCdTest, MissingLibraryOrRequiredCallFails) {
    TempFile picture(Text("PCD 2 2 FFFFFF"), ".pcd");
    for (const char* library : {"pcdmissing", "pcdnoclose"}) {
        Use(library);
        KTImageLoader loader;
        EXPECT_FALSE(loader.Load(picture.Path().c_str())) << library;
        HGLOBAL dib = nullptr;
        EXPECT_EQ(reader->Import(nullptr, 0, picture.Path().c_str(), dib), 1) << library;
    }
}

TEST(PhotoCd, NotReadWithoutAnInstalledReader) {
    TempFile picture(Text("PCD 2 2 FFFFFF"), ".pcd");
    KTImageLoader loader;
    EXPECT_FALSE(loader.Load(picture.Path().c_str()));
}

} // namespace
