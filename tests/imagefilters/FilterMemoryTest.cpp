/*
 * Checks the allocator the filters take their blocks from: its upper limit, its cap by input size,
 * and two aids for tests. Those aids, the record of the largest request and the planned refusal,
 * are kept by VRSFilterMemory between calls, so a test that uses them resets them itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "imagefilters/VRSFilterMemory.h"

TEST(FilterMemory, GivesAZeroFilledMovableBlock) {
    HGLOBAL block = nullptr;
    ASSERT_EQ(VRSFilterMemory::Allocate(1000, block), FilterSuccess);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalFlags(block) & GMEM_DISCARDED, 0u);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::count(bytes, bytes + 1000, 0), 1000);
    // Movable blocks come as handles, not as their memory.
    EXPECT_NE(static_cast<const void*>(bytes), static_cast<const void*>(block));
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST(FilterMemory, RefusesSizesPastTheLimitOrBelowOne) {
    struct Case {
        int64_t size;
        VRSImageFilterError expected;
    };
    // The limit itself must succeed, so this really allocates a block that large. The low 32 bits
    // of 1 << 40 are all zero, so a size cut to 32 bits would look like 0 rather than too much.
    for (const Case& c : {Case{VRSFilterMemory::Limit, FilterSuccess}, Case{VRSFilterMemory::Limit + 1, FilterNoMemory},
                          Case{int64_t(1) << 40, FilterNoMemory}, Case{0, FilterNoMemory},
                          Case{-1, FilterNoMemory}}) {
        // Non-null to begin with, so a refusal has to clear the handle and not merely leave it
        // alone.
        HGLOBAL block = reinterpret_cast<HGLOBAL>(1);
        EXPECT_EQ(VRSFilterMemory::Allocate(c.size, block), c.expected) << c.size;
        EXPECT_EQ(block != nullptr, c.expected == FilterSuccess) << c.size;
        if (block)
            GlobalFree(block);
    }
}

TEST(FilterMemory, APictureLargerThanItsInputCanFillIsDamaged) {
    HGLOBAL block = nullptr;
    // The second argument is the most the input can fill and the third the error to give beyond
    // it: 5001 fails by one byte, and 5000 passes below.
    EXPECT_EQ(VRSFilterMemory::Allocate(5001, 5000, FilterJpegError, block), FilterJpegError);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(VRSFilterMemory::Allocate(5000, 5000, FilterJpegError, block), FilterSuccess);
    ASSERT_NE(block, nullptr);
    GlobalFree(block);
}

TEST(FilterMemory, TellsTheLargestRequestLetPastTheInput) {
    VRSFilterMemory::ForgetRequests();
    HGLOBAL block = nullptr;
    ASSERT_EQ(VRSFilterMemory::Allocate(300, block), FilterSuccess);
    GlobalFree(block);
    ASSERT_EQ(VRSFilterMemory::Allocate(200, block), FilterSuccess);
    GlobalFree(block);
    // The record is a maximum, not the last value: 200 came after 300 and did not lower it.
    EXPECT_EQ(VRSFilterMemory::LargestRequest(), 300);
    // Refused for its input: never asked of memory.
    EXPECT_EQ(VRSFilterMemory::Allocate(1 << 20, 10, FilterBadFile, block), FilterBadFile);
    EXPECT_EQ(VRSFilterMemory::LargestRequest(), 300);
    // Past the limit: asked, and refused.
    EXPECT_EQ(VRSFilterMemory::Allocate(int64_t(1) << 33, block), FilterNoMemory);
    EXPECT_EQ(VRSFilterMemory::LargestRequest(), int64_t(1) << 33);
    VRSFilterMemory::ForgetRequests();
    EXPECT_EQ(VRSFilterMemory::LargestRequest(), 0);
}

TEST(FilterMemory, RefusesTheOneRequestTestsTellItTo) {
    HGLOBAL block = nullptr;
    // The argument counts the requests let through first: one succeeds, the second is refused, and
    // the third succeeds because the refusal is used up.
    VRSFilterMemory::RefuseOneAfter(1);
    ASSERT_EQ(VRSFilterMemory::Allocate(100, block), FilterSuccess);
    GlobalFree(block);
    EXPECT_EQ(VRSFilterMemory::Allocate(100, block), FilterNoMemory);
    EXPECT_EQ(block, nullptr);
    ASSERT_EQ(VRSFilterMemory::Allocate(100, block), FilterSuccess);
    GlobalFree(block);
    VRSFilterMemory::RefuseOneAfter(0);
    // A negative count calls off the refusal just set; with 0 still in force the next request
    // would fail.
    VRSFilterMemory::RefuseOneAfter(-1);
    ASSERT_EQ(VRSFilterMemory::Allocate(100, block), FilterSuccess);
    GlobalFree(block);
}
