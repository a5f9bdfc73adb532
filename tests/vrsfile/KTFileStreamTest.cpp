#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempFile.h"
#include "vrsfile/KTFileStream.h"
#include "vrsfile/KTWin32File.h"

namespace {

class KTFileStreamTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(file.Open(KTFile::OpenRead)); }
    void TearDown() override { file.Close(); }

    std::string ReadText(KTFileStream& stream, uint32_t count) {
        char buffer[16] = {};
        uint32_t got = 0;
        EXPECT_TRUE(stream.Read(buffer, count, got));
        return std::string(buffer, got);
    }

    TempFile temp{std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}};
    KTWin32File file{temp.Path().c_str()};
};

TEST_F(KTFileStreamTest, StreamsOnOneFileKeepTheirOwnPositions) {
    KTFileStream first(file);
    KTFileStream second(file);
    EXPECT_EQ(ReadText(first, 3), "abc");
    EXPECT_EQ(ReadText(second, 2), "ab");
    EXPECT_EQ(ReadText(first, 2), "de");
    EXPECT_EQ(first.GetPosition(), 5u);
    EXPECT_EQ(second.GetPosition(), 2u);
}

TEST_F(KTFileStreamTest, CloneAndCopyStartWhereTheSourceStands) {
    KTFileStream stream(file);
    ReadText(stream, 4);
    std::unique_ptr<KTFileStream> clone;
    ASSERT_TRUE(stream.Clone(clone));
    KTFileStream copy(stream);
    EXPECT_EQ(ReadText(*clone, 2), "ef");
    EXPECT_EQ(ReadText(copy, 1), "e");
    EXPECT_EQ(ReadText(stream, 4), "efgh");
}

TEST_F(KTFileStreamTest, SeekSetsOrMovesAndRefusesEverythingElse) {
    KTFileStream stream(file);
    ASSERT_TRUE(stream.Seek(6, KTFile::SeekStart));
    EXPECT_EQ(ReadText(stream, 1), "g");
    ASSERT_TRUE(stream.Seek(-5, KTFile::SeekCurrent));
    EXPECT_EQ(ReadText(stream, 1), "c");
    EXPECT_FALSE(stream.Seek(0, KTFile::SeekEnd));
    EXPECT_FALSE(stream.Seek(-4, KTFile::SeekCurrent)) << "before the start";
    EXPECT_FALSE(stream.Seek(int64_t(1) << 32, KTFile::SeekStart)) << "past what a position holds";
    EXPECT_EQ(stream.GetPosition(), 3u) << "a refused seek leaves the position";
    EXPECT_TRUE(stream.Seek(100, KTFile::SeekStart)) << "the file's size is not looked at";
    EXPECT_EQ(ReadText(stream, 4), "");
}

TEST(KTFileStream, EmptyStreamReadsNothing) {
    KTFileStream stream;
    char buffer[4];
    uint32_t got = 7;
    EXPECT_FALSE(stream.Read(buffer, 4, got));
    EXPECT_EQ(got, 0u);
}

} // namespace
