#include <gtest/gtest.h>

#include "vrsfile/KTGlobalBlock.h"

TEST(KTGlobalBlock, ReleaseHandsOverTheUnlockedBlock) {
    KTGlobalBlock block;
    ASSERT_TRUE(block.Allocate(64));
    block.Data()[3] = 9;
    HGLOBAL handle = block.Release();
    EXPECT_EQ(block.Data(), nullptr);
    EXPECT_EQ(block.Size(), 0u);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(GlobalFlags(handle) & GMEM_LOCKCOUNT, 0u);
    const auto* data = static_cast<const uint8_t*>(GlobalLock(handle));
    EXPECT_EQ(data[3], 9);
    GlobalUnlock(handle);
    GlobalFree(handle);
    // Nothing is left to release, or to free when the owner ends.
    EXPECT_EQ(block.Release(), nullptr);
}
