#include <vector>

#include "tests/core/resources/ResourceTestBase.h"

namespace {

class ResourceMemoryTest : public ResourceTestBase {};

struct BudgetCase {
    int64_t freeMemory;
    uint32_t budget;
};

TEST(ResourceBudget, TwoThirdsOfTheFreeMemoryWithinItsBounds) {
    constexpr int64_t MB = 1 << 20;
    const BudgetCase cases[] = {
        {96 * MB, 64 * MB},   {3 * MB, 4 * MB},   {-5, 4 * MB},       {0, 4 * MB},
        {300 * MB, 200 * MB}, {1536 * MB, 256 * MB}, {3072 * MB, 256 * MB},
    };
    for (const BudgetCase& c : cases)
        EXPECT_EQ(VRSResourceManager::BudgetFor(c.freeMemory), c.budget) << c.freeMemory;
}

TEST(ResourceBudget, TheMachinesBudgetLiesWithinItsBounds) {
    VRSResourceManager manager;
    manager.RecomputeBudget();
    EXPECT_GE(manager.GetBudget(), VRSResourceManager::MinimumBudget);
    EXPECT_LE(manager.GetBudget(), VRSResourceManager::MaximumBudget);
}

struct AllocationCase {
    uint32_t bytes;
    bool forceGlobal;
    int32_t large;
    int32_t small;
};

TEST_F(ResourceMemoryTest, AllocationsAreCountedByHowTheyWereTakenAndFreedTheSameWay) {
    resources->budgetGiven = 1 << 20;
    const AllocationCase cases[] = {
        {100, false, 0, 1}, {32767, false, 0, 1}, {32768, false, 1, 0}, {100, true, 1, 0}, {0, true, 1, 0},
    };
    for (const AllocationCase& c : cases) {
        const VRSResourceMemory memory = resources->Alloc(c.bytes, c.forceGlobal);
        EXPECT_EQ(resources->GetLargeCount(), c.large) << c.bytes;
        EXPECT_EQ(resources->GetSmallCount(), c.small) << c.bytes;
        EXPECT_EQ(resources->GetBytesInUse(), c.bytes);
        if (c.bytes > 0)
            memory.data[c.bytes - 1] = 1;
        resources->Free(memory, c.bytes);
        EXPECT_EQ(resources->GetAllocationCount(), 0);
        EXPECT_EQ(resources->GetLargeCount() + resources->GetSmallCount(), 0);
        EXPECT_EQ(resources->GetBytesInUse(), 0u);
    }
}

TEST_F(ResourceMemoryTest, AGlobalBlockOfFewBytesIsFreedAsGlobalMemory) {
    const uint32_t block = resources->AddBlock(Stored(1), 0, 0, 0, 10, false, true);
    ASSERT_TRUE(resources->LockBlock(block));
    EXPECT_EQ(resources->GetLargeCount(), 1);
    resources->UnlockBlock(block);
    TickAt(2000);
    ASSERT_TRUE(resources->Evict(true, true));
    EXPECT_EQ(resources->GetLargeCount(), 0);
    EXPECT_EQ(resources->GetAllocationCount(), 0);
}

TEST_F(ResourceMemoryTest, TheCountLimitsGiveWayWhenNothingCanBeEvicted) {
    resources->budgetGiven = 1 << 20;
    std::vector<VRSResourceMemory> held;
    for (int32_t i = 0; i <= VRSResourceManager::MaxSmall; ++i)
        held.push_back(resources->Alloc(16, false));
    EXPECT_EQ(resources->GetSmallCount(), VRSResourceManager::MaxSmall + 1);
    for (const VRSResourceMemory& memory : held)
        resources->Free(memory, 16);
    EXPECT_EQ(resources->GetSmallCount(), 0);
}

TEST_F(ResourceMemoryTest, TheSmallLimitEvictsASmallBlockFirst) {
    resources->budgetGiven = 1 << 20;
    const uint32_t id = Stored(1);
    Touch(id);
    TickAt(2000);
    std::vector<VRSResourceMemory> held;
    for (int32_t i = 1; i < VRSResourceManager::MaxSmall; ++i)
        held.push_back(resources->Alloc(16, false));
    EXPECT_TRUE(IsLoaded(id));
    held.push_back(resources->Alloc(16, false));
    EXPECT_FALSE(IsLoaded(id));
    for (const VRSResourceMemory& memory : held)
        resources->Free(memory, 16);
}

TEST_F(ResourceMemoryTest, RemovingAResourceFreesItsBlocks) {
    const uint32_t id = Stored(1);
    Touch(id);
    resources->RemoveResource(id);
    EXPECT_EQ(resources->GetResource(id), nullptr);
    EXPECT_EQ(resources->GetBytesInUse(), 0u);
    EXPECT_EQ(Stored(2), 2u << 16) << "numbers are not reused";
}

} // namespace
