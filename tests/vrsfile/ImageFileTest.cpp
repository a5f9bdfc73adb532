#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "foundation/VRSFileException.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/TempFile.h"
#include "vrsfile/KTFileStream.h"
#include "vrsfile/KTImageFile.h"
#include "vrsfile/KTWin32File.h"

namespace {

constexpr uint32_t PictureSize = 40 + 4 * 256 + 4 * 3; // 3 x 3 pixels of 8 bits

class ImageFileTest : public ::testing::Test {
protected:
    TempFile bmp{BmpWriter(3, 3, 8)
                     .Colours(std::vector<RGBQUAD>(256))
                     .Fill([](int32_t x, int32_t y) { return uint32_t(x + 3 * y); })
                     .Build(),
                 ".bmp"};
    KTImageFile file{bmp.Path().c_str()};
};

TEST_F(ImageFileTest, ContentIsThePackedDibOfThePicture) {
    ASSERT_TRUE(file.Open(KTFile::OpenRead));
    int32_t size = 0, time = 0;
    ASSERT_TRUE(file.GetSizeAndTime(size, time));
    EXPECT_EQ(size, int32_t(PictureSize));
    std::vector<uint8_t> content(PictureSize + 10);
    uint32_t got = 0;
    ASSERT_TRUE(file.Read(content.data(), uint32_t(content.size()), got));
    EXPECT_EQ(got, PictureSize);
    BITMAPINFOHEADER header;
    std::memcpy(&header, content.data(), sizeof header);
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 3);
    // Pixel (2, 0) lies in the last row in memory.
    EXPECT_EQ(content[40 + 1024 + 2 * 4 + 2], 2);
    EXPECT_EQ(file.GetTransparencyKey(), -1);
}

TEST_F(ImageFileTest, ReadCopiesFromThePositionWithoutMovingIt) {
    ASSERT_TRUE(file.Open(KTFile::OpenRead));
    ASSERT_TRUE(file.Seek(PictureSize - 4, KTFile::SeekStart));
    uint8_t bytes[8];
    uint32_t got = 0;
    ASSERT_TRUE(file.Read(bytes, 8, got));
    EXPECT_EQ(got, 4u) << "no more than the size";
    EXPECT_EQ(file.Tell(), PictureSize - 4);
    EXPECT_TRUE(file.Seek(2, KTFile::SeekCurrent));
    EXPECT_EQ(file.Tell(), PictureSize - 2);
}

TEST_F(ImageFileTest, SeekToOrPastTheEndFailsAndKeepsThePosition) {
    ASSERT_TRUE(file.Open(KTFile::OpenRead));
    ASSERT_TRUE(file.Seek(10, KTFile::SeekStart));
    EXPECT_FALSE(file.Seek(PictureSize, KTFile::SeekStart));
    EXPECT_FALSE(file.Seek(-11, KTFile::SeekCurrent));
    EXPECT_FALSE(file.Seek(0, 3));
    EXPECT_EQ(file.Tell(), 10);
    EXPECT_THROW(file.Seek(0, KTFile::SeekEnd), VRSFileAssertException);
}

TEST_F(ImageFileTest, MisuseRaisesTheAssertion) {
    uint8_t byte = 0;
    uint32_t count = 0;
    EXPECT_THROW(file.Read(&byte, 1, count), VRSFileAssertException) << "read while closed";
    ASSERT_TRUE(file.Open(KTFile::OpenRead));
    EXPECT_THROW(file.Write(&byte, 1, count), VRSFileAssertException);
}

TEST_F(ImageFileTest, OpeningsAreCountedAndTheLastCloseFreesThePicture) {
    ASSERT_TRUE(file.Open(KTFile::OpenRead));
    ASSERT_TRUE(file.Open(KTFile::OpenWrite));
    EXPECT_EQ(file.GetOpenCount(), 2);
    EXPECT_EQ(file.GetOpenFlags(), KTFile::OpenRead);
    file.Close();
    uint8_t byte = 0;
    uint32_t got = 0;
    EXPECT_TRUE(file.Read(&byte, 1, got));
    file.Close();
    EXPECT_EQ(file.GetOpenCount(), 0);
    EXPECT_THROW(file.Read(&byte, 1, got), VRSFileAssertException);
}

TEST_F(ImageFileTest, SizeIsKnownWithoutOpeningByDecodingOnce) {
    int32_t size = 0, time = 0;
    ASSERT_TRUE(file.GetSizeAndTime(size, time));
    EXPECT_EQ(size, int32_t(PictureSize));
    EXPECT_EQ(file.GetOpenCount(), 0);
    KTWin32File onDisk(bmp.Path().c_str());
    int32_t diskSize = 0, diskTime = 0;
    ASSERT_TRUE(onDisk.GetSizeAndTime(diskSize, diskTime));
    EXPECT_EQ(time, diskTime);
    EXPECT_TRUE(file.Exists());
}

TEST_F(ImageFileTest, SameFileIsAnImageFileOfTheSameNameAndTime) {
    KTImageFile same(bmp.Path().c_str());
    KTImageFile other((bmp.Path() + "x").c_str());
    KTWin32File plain(bmp.Path().c_str());
    EXPECT_TRUE(file.IsSameFile(same));
    EXPECT_FALSE(file.IsSameFile(other));
    EXPECT_FALSE(file.IsSameFile(plain));
}

TEST(ImageFile, MissingOrUndecodableFileDoesNotOpen) {
    TempFile notPicture(std::vector<uint8_t>(100, 7), ".bmp");
    for (const std::string& name : {notPicture.Path(), notPicture.Path() + ".bmp"}) {
        KTImageFile file(name.c_str());
        EXPECT_FALSE(file.Open(KTFile::OpenRead)) << name;
        EXPECT_EQ(file.GetOpenCount(), 0);
    }
}

// The streams of the resource code read it as any other file.
TEST_F(ImageFileTest, StreamReadsThePictureInPieces) {
    ASSERT_TRUE(file.Open(KTFile::OpenRead));
    KTFileStream stream(file);
    std::vector<uint8_t> whole;
    uint8_t piece[100];
    uint32_t got = 0;
    while (stream.Read(piece, sizeof piece, got) && got > 0)
        whole.insert(whole.end(), piece, piece + got);
    EXPECT_EQ(whole.size(), PictureSize);
    EXPECT_EQ(whole[40 + 1024 + 2 * 4 + 2], 2);
}

} // namespace
