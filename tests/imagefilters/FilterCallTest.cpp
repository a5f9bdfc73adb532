#include <gtest/gtest.h>

#include <string>

#include "imagefilters/VRSImageFilterCall.h"
#include "imagefilters/VRSImageFilterList.h"
#include "tests/support/GlobalDib.h"

namespace {

// What the readers below saw and do; one test at a time sets them.
VRSImageFilterContext seen = {};
int readerCalls = 0;
HGLOBAL stored = nullptr;

VRSImageFilterError StoringReader(VRSImageFilterContext* context) {
    ++readerCalls;
    // Copied before the reader changes anything, so the test sees the context as RunImageFilter
    // filled it.
    seen = *context;
    stored = GlobalDib(6, 5, 24);
    context->transparentIndex = 4;
    return FilterStoreDib(context, stored, nullptr);
}

VRSImageFilterError FailingReader(VRSImageFilterContext*) {
    ++readerCalls;
    return FilterBadTarga;
}

VRSImageFilterError ListlessReader(VRSImageFilterContext*) {
    ++readerCalls;
    return FilterSuccess;
}

VRSImageFilterError EmptyListReader(VRSImageFilterContext* context) {
    ++readerCalls;
    // The list is there, but a count of 0 says that it holds nothing.
    VRSImageFilterError status = FilterAllocImageList(context, 1, 1);
    context->pictureCount = 0;
    return status;
}

// Leaves a list of one entry whose picture was never set.
VRSImageFilterError PicturelessReader(VRSImageFilterContext* context) {
    ++readerCalls;
    return FilterAllocImageList(context, 1, 1);
}

int32_t Progress(void*) { return 0; }

class FilterCall : public ::testing::Test {
protected:
    void SetUp() override {
        readerCalls = 0;
        seen = {};
        stored = nullptr;
    }
    VRSImageFilterEntry first = {};
    int16_t transparentIndex = 0;
};

} // namespace

TEST_F(FilterCall, AsksForTheFullPictureAndHandsOutTheFirstEntry) {
    ASSERT_EQ(RunImageFilter(StoringReader, Progress, 31, "C:\\pictures\\a.pcx", first, transparentIndex),
              FilterSuccess);
    EXPECT_EQ(seen.size, 4157u);
    EXPECT_EQ(seen.callback, Progress);
    EXPECT_EQ(seen.progress.user, 31);
    EXPECT_EQ(seen.words[0], 1u);
    EXPECT_EQ(seen.words[1], 0u);
    EXPECT_STREQ(seen.path, "C:\\pictures\\a.pcx");
    EXPECT_EQ(seen.load, 1u);
    EXPECT_EQ(seen.maskWanted, 0u);
    EXPECT_EQ(seen.sizeWanted, 0u);
    // The same handle comes out that the reader stored, not a copy, so the test has to free it.
    EXPECT_EQ(first.picture, stored);
    EXPECT_EQ(first.width, 6);
    EXPECT_EQ(transparentIndex, 4);
    GlobalFree(first.picture);
}

TEST_F(FilterCall, AReadersFailureIsPassedOn) {
    EXPECT_EQ(RunImageFilter(FailingReader, Progress, 0, "a.tga", first, transparentIndex), FilterBadTarga);
    EXPECT_EQ(first.picture, nullptr);
}

// Three ways to report success with nothing to show: no list, a list counted as empty, and an
// entry without a picture. The caller gets FilterBadFile for each, so success always comes with a
// picture.
TEST_F(FilterCall, SuccessWithoutAPictureIsADamagedFile) {
    for (VRSImageFilterReader reader : {ListlessReader, EmptyListReader, PicturelessReader}) {
        EXPECT_EQ(RunImageFilter(reader, Progress, 0, "a.pcx", first, transparentIndex), FilterBadFile);
        EXPECT_EQ(first.picture, nullptr);
    }
    EXPECT_EQ(readerCalls, 3);
}

TEST_F(FilterCall, APathThatFillsItsFieldIsRefusedBeforeTheReader) {
    // The field holds 512 characters, so 511 and the closing zero just fit.
    const std::string longest(511, 'p');
    EXPECT_EQ(RunImageFilter(StoringReader, Progress, 0, longest.c_str(), first, transparentIndex), FilterSuccess);
    EXPECT_EQ(seen.path, longest);
    GlobalFree(first.picture);
    const std::string tooLong(512, 'p');
    EXPECT_EQ(RunImageFilter(StoringReader, Progress, 0, tooLong.c_str(), first, transparentIndex),
              FilterBadArgument);
    EXPECT_EQ(RunImageFilter(StoringReader, Progress, 0, nullptr, first, transparentIndex), FilterBadArgument);
    // Only the path of 511 characters reached the reader.
    EXPECT_EQ(readerCalls, 1);
}
