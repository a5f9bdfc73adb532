#include <gtest/gtest.h>

#include "tests/support/TempFile.h"
#include "tests/vrsfile/RecordingFile.h"
#include "vrsfile/KTMemoryFileStream.h"

namespace {

// Byte i of the file is i mixed down to 8 bits, so every place reads apart.
std::vector<uint8_t> Pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i ^ (i >> 8) ^ (i >> 16));
    return bytes;
}

class KTMemoryFileStreamTest : public ::testing::Test {
protected:
    static constexpr uint32_t Prefix = 100;
    static constexpr uint32_t Window = KTMemoryFileStream::WindowSize;

    void SetUp() override { ASSERT_TRUE(file.Open(KTFile::OpenRead)); }
    void TearDown() override { file.Close(); }

    // An owner over `length` bytes from Prefix.
    std::unique_ptr<KTMemoryFileStream> Owner(uint32_t length) {
        KTFileStream base(file);
        base.Seek(Prefix, KTFile::SeekStart);
        return std::make_unique<KTMemoryFileStream>(base, length);
    }

    std::vector<uint8_t> ReadBytes(KTFileStream& stream, uint32_t count) {
        std::vector<uint8_t> buffer(count);
        uint32_t got = 0;
        EXPECT_TRUE(stream.Read(buffer.data(), count, got));
        buffer.resize(got);
        return buffer;
    }

    std::vector<uint8_t> Expected(uint32_t from, uint32_t count) {
        return {content.begin() + from, content.begin() + from + count};
    }

    std::vector<uint8_t> content = Pattern(Prefix + Window + 2000);
    TempFile temp{content};
    RecordingFile file{temp.Path().c_str()};
};

TEST_F(KTMemoryFileStreamTest, LongRangeReadsAsAFullWindowThenTheRest) {
    const uint32_t length = Window + 900;
    auto owner = Owner(length);
    EXPECT_EQ(ReadBytes(*owner, 4), Expected(Prefix, 4));
    EXPECT_EQ(ReadBytes(*owner, length + 50), Expected(Prefix + 4, length - 4)) << "stops at the range's end";
    ASSERT_EQ(file.reads.size(), 2u);
    EXPECT_EQ(file.reads[0].offset, Prefix);
    EXPECT_EQ(file.reads[0].count, Window);
    EXPECT_EQ(file.reads[1].offset, Prefix + Window);
    EXPECT_EQ(file.reads[1].count, 900u);
    EXPECT_TRUE(ReadBytes(*owner, 10).empty()) << "nothing past the range";
}

// A read the window could not hold costs no copy through it; the next small
// read stands in the window it left and needs no read of its own.
TEST_F(KTMemoryFileStreamTest, ReadsOfAWindowOrMoreGoStraightIntoTheBuffer) {
    const uint32_t length = Window + 900;
    auto owner = Owner(length);
    EXPECT_EQ(ReadBytes(*owner, Window), Expected(Prefix, Window));
    EXPECT_EQ(ReadBytes(*owner, 2000), Expected(Prefix + Window, 900)) << "stops at the range's end";
    ASSERT_EQ(file.reads.size(), 2u);
    EXPECT_EQ(file.reads[0].offset, Prefix);
    EXPECT_EQ(file.reads[0].count, Window) << "straight, one read";
    EXPECT_EQ(file.reads[1].offset, Prefix + Window);
    EXPECT_EQ(file.reads[1].count, 900u);
    ASSERT_TRUE(owner->Seek(Window + 10, KTFile::SeekStart));
    EXPECT_EQ(ReadBytes(*owner, 20), Expected(Prefix + Window + 10, 20));
    EXPECT_EQ(file.reads.size(), 2u);
}

TEST_F(KTMemoryFileStreamTest, SmallReadsAreServedFromOneWindow) {
    auto owner = Owner(5000);
    for (uint32_t at = 0; at < 5000; at += 4)
        ASSERT_EQ(ReadBytes(*owner, 4), Expected(Prefix + at, 4)) << "at " << at;
    EXPECT_EQ(file.reads.size(), 1u);
    ASSERT_TRUE(owner->Seek(10, KTFile::SeekStart));
    EXPECT_EQ(ReadBytes(*owner, 3), Expected(Prefix + 10, 3));
    EXPECT_EQ(file.reads.size(), 1u) << "a position inside the window reads from it";
}

// A folder's search goes back to its first entry after a read has run past
// the window's end; the bytes just before the new window are still at hand.
TEST_F(KTMemoryFileStreamTest, ReadingBackAcrossAWindowEndNeedsNoNewRead) {
    auto owner = Owner(Window + 2000);
    EXPECT_EQ(ReadBytes(*owner, 4), Expected(Prefix, 4));
    ASSERT_TRUE(owner->Seek(Window - 100, KTFile::SeekStart));
    EXPECT_EQ(ReadBytes(*owner, 300), Expected(Prefix + Window - 100, 300));
    ASSERT_TRUE(owner->Seek(Window - 5000, KTFile::SeekStart));
    EXPECT_EQ(ReadBytes(*owner, 5000), Expected(Prefix + Window - 5000, 5000));
    ASSERT_EQ(file.reads.size(), 2u);
    EXPECT_EQ(file.reads[1].offset, Prefix + Window);
    EXPECT_EQ(file.reads[1].count, 2000u);
}

TEST_F(KTMemoryFileStreamTest, ViewsReadThroughTheirSourceAndPutItsPositionBack) {
    auto owner = Owner(3000);
    ReadBytes(*owner, 100);
    std::unique_ptr<KTFileStream> view;
    ASSERT_TRUE(owner->Clone(view));
    ReadBytes(*owner, 50);
    EXPECT_EQ(ReadBytes(*view, 20), Expected(Prefix + 100, 20)) << "starts where the owner stood";
    EXPECT_EQ(owner->GetPosition(), 150u) << "the owner's position is left alone";
    EXPECT_EQ(ReadBytes(*owner, 5), Expected(Prefix + 150, 5));

    std::unique_ptr<KTFileStream> viewOfView;
    ASSERT_TRUE(view->Clone(viewOfView));
    EXPECT_EQ(ReadBytes(*viewOfView, 10), Expected(Prefix + 120, 10));
    EXPECT_EQ(view->GetPosition(), 20u);
    EXPECT_EQ(ReadBytes(*view, 5), Expected(Prefix + 120, 5));
    EXPECT_EQ(file.reads.size(), 1u);
}

// One owner serves range after range: each reads its own bytes from a window
// of its own, whatever the last one held at the same positions.
TEST_F(KTMemoryFileStreamTest, CoverMovesTheOwnerToAnotherRange) {
    auto owner = Owner(5000);
    EXPECT_EQ(ReadBytes(*owner, 3000), Expected(Prefix, 3000));
    struct Range {
        uint32_t start;
        uint32_t length;
    } ranges[] = {{Prefix + Window - 1000, 2500}, {Prefix + 1, 200}, {0, Window + 2000}};
    for (const Range& range : ranges) {
        SCOPED_TRACE(testing::Message() << "range at " << range.start);
        KTFileStream base(file);
        ASSERT_TRUE(base.Seek(range.start, KTFile::SeekStart));
        owner->Cover(base, range.length);
        file.reads.clear();
        EXPECT_EQ(owner->GetPosition(), 0u);
        EXPECT_EQ(ReadBytes(*owner, range.length + 10), Expected(range.start, range.length));
        ASSERT_FALSE(file.reads.empty());
        EXPECT_EQ(file.reads[0].offset, range.start) << "a window of the new range";
    }
}

TEST_F(KTMemoryFileStreamTest, RangePastTheFileEndGivesTheBytesThatExist) {
    const uint32_t present = uint32_t(content.size()) - Prefix;
    auto owner = Owner(present + 700000);
    const std::vector<uint8_t> all = ReadBytes(*owner, present + 700000);
    EXPECT_EQ(all, Expected(Prefix, present));
    EXPECT_TRUE(ReadBytes(*owner, 10).empty());
}

} // namespace
