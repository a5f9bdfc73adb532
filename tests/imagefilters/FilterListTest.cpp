/*
 * Checks the list of pictures a filter hands back through its context, and the grey test that
 * feeds the information block. A list is allocated first, then its entries are filled by index, or
 * FilterStoreDib does both for a single picture. The list block and the pictures in it have
 * separate owners: FilterFreeImageList drops the block and clears the context, and the tests free
 * the pictures themselves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "imagefilters/VRSImageFilterList.h"
#include "tests/support/GlobalDib.h"

namespace {

// The size has to be set before any list call, since a context with another size is refused; the
// rest starts at zero, which later checks rely on.
VRSImageFilterContext NewContext() {
    VRSImageFilterContext context = {};
    context.size = VRSImageFilterContext::RecordSize;
    return context;
}

// Copies the entry while the block is locked, so the result outlives both the unlock and the list.
// The index is not checked, and the context must hold a list.
VRSImageFilterEntry EntryOf(const VRSImageFilterContext& context, uint16_t index) {
    const auto* entries = static_cast<const VRSImageFilterEntry*>(GlobalLock(context.resultList));
    VRSImageFilterEntry entry = entries[index];
    GlobalUnlock(context.resultList);
    return entry;
}

// A table whose entry i is (i, i, i) except at the index given.
std::vector<RGBQUAD> RampBrokenAt(int count, int broken) {
    std::vector<RGBQUAD> table = GreyColours(count);
    // Flipping the lowest bit changes the value whatever it is and stays within a byte: in a ramp,
    // entry 0 gets red 1 and entry 255 gets red 254.
    table[broken].rgbRed ^= 1;
    return table;
}

} // namespace

TEST(FilterList, AListIsZeroFilledEntriesCountedInTheContext) {
    VRSImageFilterContext context = NewContext();
    ASSERT_EQ(FilterAllocImageList(&context, 3, 7), FilterSuccess);
    ASSERT_NE(context.resultList, nullptr);
    EXPECT_EQ(context.pictureCount, 3);
    EXPECT_EQ(context.listKind, 7);
    // GlobalSize may report more than was asked for, so the check is for at least three entries.
    ASSERT_GE(GlobalSize(context.resultList), 3 * sizeof(VRSImageFilterEntry));
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(context.resultList));
    EXPECT_EQ(std::count(bytes, bytes + 3 * sizeof(VRSImageFilterEntry), 0), long(3 * sizeof(VRSImageFilterEntry)));
    GlobalUnlock(context.resultList);
    // Takes the context by reference: the handle and the count are both reset, so no stale handle
    // stays behind.
    FilterFreeImageList(context);
    EXPECT_EQ(context.resultList, nullptr);
    EXPECT_EQ(context.pictureCount, 0);
}

TEST(FilterList, AListNeedsAContextAndEntries) {
    VRSImageFilterContext context = NewContext();
    EXPECT_EQ(FilterAllocImageList(nullptr, 1, 1), FilterBadArgument);
    EXPECT_EQ(FilterAllocImageList(&context, 0, 1), FilterBadArgument);
    // The count is valid in this call, so the refusal can come from the size alone.
    context.size = 4156;
    EXPECT_EQ(FilterAllocImageList(&context, 1, 1), FilterBadArgument);
    EXPECT_EQ(context.resultList, nullptr);
}

TEST(FilterList, SetImageFillsTheEntryAndTheInformation) {
    VRSImageFilterContext context = NewContext();
    ASSERT_EQ(FilterAllocImageList(&context, 2, 1), FilterSuccess);
    HGLOBAL picture = GlobalDib(33, 17, 24);
    // The mask has the picture's width and height but its own depth; the information checked below
    // must follow the 24-bit picture.
    HGLOBAL mask = GlobalDib(33, 17, 8, GreyColours(256));
    ASSERT_EQ(FilterSetImage(&context, 1, true, picture, mask), FilterSuccess);
    const VRSImageFilterEntry entry = EntryOf(context, 1);
    EXPECT_EQ(entry.picture, picture);
    EXPECT_EQ(entry.secondPicture, 0u);
    EXPECT_EQ(entry.width, 33);
    EXPECT_EQ(entry.height, 17);
    EXPECT_EQ(entry.values2[0], 1);
    EXPECT_EQ(entry.values2[1], 0);
    EXPECT_EQ(entry.values3[0], 255);
    EXPECT_EQ(entry.values3[1], 0);
    EXPECT_EQ(entry.mask, mask);
    EXPECT_EQ(entry.maskWidth, 33);
    EXPECT_EQ(entry.maskHeight, 17);
    // Filling index 1 must leave entry 0 as the allocation zeroed it.
    EXPECT_EQ(EntryOf(context, 0).picture, nullptr);
    const VRSImageFilterInformation& information = context.information;
    EXPECT_EQ(information.width, 33);
    EXPECT_EQ(information.height, 17);
    EXPECT_EQ(information.bits[1], 24);
    EXPECT_EQ(information.planes[1], 1);
    EXPECT_EQ(information.colours, 16777216);
    // A row of 33 pixels is 33 * 3 = 99 bytes, padded to 100, and there are 17 rows.
    EXPECT_EQ(information.imageBytes, 100 * 17);
    EXPECT_EQ(information.grey, 0);
    // Frees just the list block; the picture and the mask are still valid handles and are freed
    // after it.
    FilterFreeImageList(context);
    GlobalFree(picture);
    GlobalFree(mask);
}

TEST(FilterList, SetImageWithoutInformationLeavesTheBlock) {
    VRSImageFilterContext context = NewContext();
    ASSERT_EQ(FilterAllocImageList(&context, 1, 1), FilterSuccess);
    HGLOBAL picture = GlobalDib(5, 6, 8, GreyColours(256));
    ASSERT_EQ(FilterSetImage(&context, 0, false, picture, nullptr), FilterSuccess);
    // Still the zero from NewContext: with false as the third argument the entry is filled but the
    // information is not.
    EXPECT_EQ(context.information.width, 0);
    EXPECT_EQ(EntryOf(context, 0).mask, nullptr);
    EXPECT_EQ(EntryOf(context, 0).maskWidth, 0);
    FilterFreeImageList(context);
    GlobalFree(picture);
}

TEST(FilterList, SetImageRefusesWhatIsMissing) {
    VRSImageFilterContext context = NewContext();
    HGLOBAL picture = GlobalDib(4, 4, 24);
    EXPECT_EQ(FilterSetImage(&context, 0, true, picture, nullptr), FilterBadArgument); // no list
    ASSERT_EQ(FilterAllocImageList(&context, 1, 1), FilterSuccess);
    EXPECT_EQ(FilterSetImage(&context, 0, true, nullptr, nullptr), FilterBadArgument);
    // Index 1 is one past the end of a one-entry list.
    EXPECT_EQ(FilterSetImage(&context, 1, true, picture, nullptr), FilterBadArgument);
    EXPECT_EQ(FilterSetImage(nullptr, 0, true, picture, nullptr), FilterBadArgument);
    FilterFreeImageList(context);
    // The refused calls took no ownership, so the picture is still the test's to free.
    GlobalFree(picture);
}

TEST(FilterList, StoreDibLeavesAOneEntryList) {
    VRSImageFilterContext context = NewContext();
    // A value other than zero, so that the 0 checked below shows the store resets it.
    context.listValue = 9;
    HGLOBAL picture = GlobalDib(3, 2, 8, GreyColours(256));
    ASSERT_EQ(FilterStoreDib(&context, picture, nullptr), FilterSuccess);
    EXPECT_EQ(context.pictureCount, 1);
    EXPECT_EQ(context.listKind, 1);
    EXPECT_EQ(context.listValue, 0);
    EXPECT_EQ(EntryOf(context, 0).picture, picture);
    EXPECT_EQ(context.information.grey, 1);
    FilterFreeImageList(context);
    GlobalFree(picture);
}

// The picture is checked or the list undone before returning, so a caller whose store failed has
// no list to free.
TEST(FilterList, AFailedStoreLeavesNoList) {
    VRSImageFilterContext context = NewContext();
    EXPECT_EQ(FilterStoreDib(&context, nullptr, nullptr), FilterBadArgument);
    EXPECT_EQ(context.resultList, nullptr);
    EXPECT_EQ(context.pictureCount, 0);
}

TEST(FilterList, GreyScaleIsAnEightBitRampOrADeeperPicture) {
    struct Case {
        const char* name;
        int32_t depth;
        std::vector<RGBQUAD> table;
        bool grey;
    };
    // The depth decides first. At 8 bits the table must be a ramp over the colours it has, so 16
    // correct entries are enough and an empty table passes; one value off by 1 fails. Depths 1, 4
    // and 24 are not grey even with a grey table, while 16 and 32 are.
    const Case cases[] = {
        {"8-bit ramp", 8, GreyColours(256), true},
        {"8-bit, 16 colours used, a ramp", 8, GreyColours(16), true},
        {"8-bit, no colours used", 8, {}, true},
        {"8-bit, entry 0 not black", 8, RampBrokenAt(256, 0), false},
        {"8-bit, entry 255 off", 8, RampBrokenAt(256, 255), false},
        {"1-bit", 1, GreyColours(2), false},
        {"4-bit", 4, GreyColours(16), false},
        {"24-bit", 24, {}, false},
        {"16-bit", 16, {}, true},
        {"32-bit", 32, {}, true},
    };
    for (const Case& c : cases) {
        HGLOBAL picture = GlobalDib(4, 4, c.depth, c.table);
        EXPECT_EQ(IsGreyScaleDib(picture), c.grey) << c.name;
        GlobalFree(picture);
    }
    // A null handle answers false instead of being locked.
    EXPECT_FALSE(IsGreyScaleDib(nullptr));
}
