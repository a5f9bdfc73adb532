/*
 * Pins the layout of the context record and the helpers that check and use it. Each test starts
 * from a zeroed record and changes the one field in question. The progress test shares three
 * variables with Callback: answer is what it returns, while calls and told keep what it was given.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "imagefilters/VRSImageFilterContext.h"

namespace {

VRSImageFilterContext NewContext() {
    VRSImageFilterContext context = {};
    context.size = VRSImageFilterContext::RecordSize;
    return context;
}

int32_t answer = 0;
int32_t calls = 0;
VRSImageFilterProgress told = {};
int32_t Callback(void* progress) {
    ++calls;
    // The argument is the progress part of the context; it is copied so that the test can look at
    // it after the call.
    told = *static_cast<VRSImageFilterProgress*>(progress);
    return answer;
}

} // namespace

// The record is read by outside callers byte by byte: its fields stay where
// they are.
TEST(FilterContext, FieldsLieAtTheirOffsets) {
    // Offsets such as 4141 for resultList are odd and hold only while the record is packed.
    // Default alignment, or a field added or widened before them, would move them.
    EXPECT_EQ(offsetof(VRSImageFilterContext, callback), 12u);
    EXPECT_EQ(offsetof(VRSImageFilterContext, progress), 20u);
    EXPECT_EQ(offsetof(VRSImageFilterContext, path), 108u);
    EXPECT_EQ(offsetof(VRSImageFilterContext, load), 1136u);
    EXPECT_EQ(offsetof(VRSImageFilterContext, wantedHeight), 1156u);
    EXPECT_EQ(offsetof(VRSImageFilterContext, information), 1226u);
    EXPECT_EQ(offsetof(VRSImageFilterContext, severalPictures), 4125u);
    EXPECT_EQ(offsetof(VRSImageFilterContext, pictureCount), 4135u);
    EXPECT_EQ(offsetof(VRSImageFilterContext, resultList), 4141u);
    EXPECT_EQ(offsetof(VRSImageFilterInformation, bits), 21u);
    EXPECT_EQ(offsetof(VRSImageFilterInformation, formatFlag), 45u);
}

TEST(FilterContext, OnlyTheRecordsOwnSizeIsTaken) {
    struct Case {
        uint32_t size;
        VRSImageFilterError expected;
    };
    // One byte less or more is refused as well: the size must match exactly, not just be large
    // enough.
    for (const Case& c : {Case{4157, FilterSuccess}, Case{4156, FilterBadArgument}, Case{4158, FilterBadArgument},
                          Case{0, FilterBadArgument}}) {
        VRSImageFilterContext context = NewContext();
        context.size = c.size;
        EXPECT_EQ(FilterCheckContext(&context), c.expected) << c.size;
    }
    EXPECT_EQ(FilterCheckContext(nullptr), FilterBadArgument);
}

TEST(FilterContext, APathMustBeThereAndEndInItsField) {
    struct Case {
        size_t length;
        VRSImageFilterError expected;
    };
    for (const Case& c : {Case{0, FilterBadArgument}, Case{1, FilterSuccess}, Case{511, FilterSuccess},
                          Case{512, FilterBadArgument}}) {
        VRSImageFilterContext context = NewContext();
        // The record is zeroed, so a shorter path is closed by the zero after it. With 512
        // characters the field is full and no zero is left in it.
        std::memset(context.path, 'a', c.length);
        EXPECT_EQ(FilterCheckPath(context), c.expected) << c.length;
    }
}

TEST(FilterContext, ProgressIsToldOutOfAHundredAndItsAnswerCancels) {
    VRSImageFilterContext context = NewContext();
    context.callback = Callback;
    context.progress.user = 77;
    calls = 0;
    answer = 0;
    EXPECT_FALSE(FilterReportProgress(context, 40));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(told.user, 77);
    EXPECT_EQ(told.done, 40);
    EXPECT_EQ(told.total, 100);
    // An answer other than 0 cancels, not just 1.
    answer = 3;
    EXPECT_TRUE(FilterReportProgress(context, 50));
    context.callback = nullptr;
    EXPECT_FALSE(FilterReportProgress(context, 60));
    // Without a callback nothing can cancel, but the progress is still written to the record.
    EXPECT_EQ(context.progress.done, 60);
}

TEST(FilterContext, ColourCountsSaturateWhereTheyDoNotFit) {
    struct Case {
        int32_t bits;
        int32_t colours;
    };
    // 30 bits give 1073741824 colours, which fit. 31 bits would give 2147483648, one more than
    // INT32_MAX, so the count stays at that maximum from there on.
    for (const Case& c : {Case{1, 2}, Case{8, 256}, Case{16, 65536}, Case{24, 16777216}, Case{30, 1 << 30},
                          Case{31, INT32_MAX}, Case{32, INT32_MAX}, Case{64, INT32_MAX}})
        EXPECT_EQ(FilterColourCount(c.bits), c.colours) << c.bits;
}
