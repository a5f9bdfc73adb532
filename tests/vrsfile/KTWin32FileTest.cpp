#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempFile.h"
#include "vrsfile/KTWin32File.h"

namespace {

const std::vector<uint8_t> TenBytes = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};

TEST(KTWin32File, NestedOpenKeepsFirstFlagsAndClosesOnLastClose) {
    TempFile temp(TenBytes);
    KTWin32File file(temp.Path().c_str());
    ASSERT_TRUE(file.Open(KTFile::OpenRead));
    ASSERT_TRUE(file.Open(KTFile::OpenRead | KTFile::OpenWrite | KTFile::OpenDenyWrite));
    EXPECT_EQ(file.GetOpenFlags(), KTFile::OpenRead);
    EXPECT_EQ(file.GetOpenCount(), 2);
    file.Close();
    EXPECT_EQ(file.Tell(), 0) << "still open after the first Close";
    file.Close();
    EXPECT_EQ(file.Tell(), -1) << "closed after the second Close";
    EXPECT_EQ(file.GetOpenCount(), 0);
}

TEST(KTWin32File, MissingFileFailsToOpenAndDoesNotExist) {
    TempFile temp(TenBytes);
    const std::string missing = temp.Path() + ".missing";
    KTWin32File file(missing.c_str());
    EXPECT_FALSE(file.Exists());
    EXPECT_FALSE(file.Open(KTFile::OpenRead));
    EXPECT_EQ(file.Tell(), -1);
    int32_t size = 0, time = 0;
    EXPECT_FALSE(file.GetSizeAndTime(size, time));
}

TEST(KTWin32File, ReadsSeeksAndReportsSize) {
    TempFile temp(TenBytes);
    KTWin32File file(temp.Path().c_str());
    ASSERT_TRUE(file.Open(KTFile::OpenRead));
    int32_t size = 0, time = 0;
    ASSERT_TRUE(file.GetSizeAndTime(size, time));
    EXPECT_EQ(size, 10);
    EXPECT_GT(time, 0);

    char buffer[8] = {};
    uint32_t got = 0;
    ASSERT_TRUE(file.Seek(3, KTFile::SeekStart));
    ASSERT_TRUE(file.Read(buffer, 4, got));
    EXPECT_EQ(std::string(buffer, got), "3456");
    ASSERT_TRUE(file.Seek(-2, KTFile::SeekEnd));
    EXPECT_EQ(file.Tell(), 8);
    ASSERT_TRUE(file.Seek(-1, KTFile::SeekCurrent));
    ASSERT_TRUE(file.Read(buffer, 8, got));
    EXPECT_EQ(std::string(buffer, got), "789") << "a read at the end gives what is left";
    EXPECT_FALSE(file.Seek(0, 3));
    file.Close();
}

// A failed seek leaves the position unknown: the next seek asks the platform
// again, whatever its target.
TEST(KTWin32File, SeekAfterAFailedSeekAsksThePlatform) {
    TempFile temp(TenBytes);
    KTWin32File file(temp.Path().c_str());
    ASSERT_TRUE(file.Open(KTFile::OpenRead));
    EXPECT_FALSE(file.Seek(-5, KTFile::SeekStart));
    EXPECT_FALSE(file.Seek(-1, KTFile::SeekStart));
    ASSERT_TRUE(file.Seek(2, KTFile::SeekStart));
    char buffer[2] = {};
    uint32_t got = 0;
    ASSERT_TRUE(file.Read(buffer, 2, got));
    EXPECT_EQ(std::string(buffer, got), "23");
    file.Close();
}

TEST(KTWin32File, CreateWritesAndTheFileReadsBack) {
    TempFile temp({});
    {
        KTWin32File writer(temp.Path().c_str());
        ASSERT_TRUE(writer.Open(KTFile::OpenWrite | KTFile::OpenCreate));
        uint32_t written = 0;
        ASSERT_TRUE(writer.Write("hello", 5, written));
        EXPECT_EQ(written, 5u);
        writer.Close();
    }
    KTWin32File reader(temp.Path().c_str());
    ASSERT_TRUE(reader.Open(KTFile::OpenRead));
    char buffer[8] = {};
    uint32_t got = 0;
    ASSERT_TRUE(reader.Read(buffer, 8, got));
    EXPECT_EQ(std::string(buffer, got), "hello");
    uint32_t written = 0;
    EXPECT_FALSE(reader.Write("x", 1, written)) << "opened for reading only";
    reader.Close();
}

TEST(KTWin32File, DenyWriteKeepsOthersFromWriting) {
    TempFile temp(TenBytes);
    KTWin32File first(temp.Path().c_str());
    ASSERT_TRUE(first.Open(KTFile::OpenRead | KTFile::OpenDenyWrite));
    KTWin32File reader(temp.Path().c_str());
    EXPECT_TRUE(reader.Open(KTFile::OpenRead));
    reader.Close();
    KTWin32File writer(temp.Path().c_str());
    EXPECT_FALSE(writer.Open(KTFile::OpenWrite));
    first.Close();
}

TEST(KTWin32File, SameFileNeedsSameNameSizeAndTime) {
    TempFile temp(TenBytes);
    TempFile other(TenBytes);
    KTWin32File a(temp.Path().c_str());
    KTWin32File b(temp.Path().c_str());
    KTWin32File c(other.Path().c_str());
    EXPECT_TRUE(a.IsSameFile(b));
    EXPECT_FALSE(a.IsSameFile(c)) << "other name";
    KTWin32File missing((temp.Path() + ".missing").c_str());
    KTWin32File missingToo((temp.Path() + ".missing").c_str());
    EXPECT_FALSE(missing.IsSameFile(missingToo)) << "no size and time to compare";
}

} // namespace
