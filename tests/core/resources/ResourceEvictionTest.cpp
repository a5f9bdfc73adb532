#include <string>

#include "tests/core/resources/ResourceTestBase.h"

namespace {

// Three stored resources x, y, z loaded at 1000, 1010 and 1020 within a
// budget of 130; a fourth at 1030 needs one of them to go.
class ResourceEvictionTest : public ResourceTestBase {
protected:
    static constexpr VRSObjectCode Shown{0, 4, 1};
    static constexpr VRSObjectCode Next{0, 4, 2};

    void LoadThree() {
        resources->budgetGiven = 130;
        resources->AddActivePage(Shown);
        resources->MarkWanted(Shown, Next);
        for (int32_t i = 0; i < 3; ++i) {
            TickAt(1000 + 10 * i);
            Touch(ids[i]);
        }
    }

    uint32_t ids[3] = {Stored(1), Stored(2), Stored(3)};
};

struct EvictionCase {
    const char* users; // per resource: 'a' used by the page shown, 'w' wanted, '-' neither
    const char* evicted;
};

// Pages neither shown nor wanted go first, then those not shown, then any;
// within a pass the least recently used.
TEST_F(ResourceEvictionTest, TheLeastRecentlyUsedBlockOfTheLeastNeededResourcesGoes) {
    const EvictionCase cases[] = {
        {"---", "x"}, {"a--", "y"}, {"aw-", "z"}, {"aaa", "x"}, {"wwa", "x"}, {"-a-", "x"}, {"w-w", "y"},
    };
    for (const EvictionCase& c : cases) {
        resources = &player.InstallResourceManager(130);
        for (int32_t i = 0; i < 3; ++i) {
            ids[i] = Stored(i + 1);
            if (c.users[i] != '-')
                resources->AddUser(ids[i], c.users[i] == 'a' ? Shown : Next);
        }
        LoadThree();
        TickAt(1030);
        Touch(Stored(4));
        std::string evicted;
        for (int32_t i = 0; i < 3; ++i)
            if (!IsLoaded(ids[i]))
                evicted += char('x' + i);
        EXPECT_EQ(evicted, c.evicted) << c.users;
    }
}

TEST_F(ResourceEvictionTest, ABlockUsedAtTheLastTickIsNeverEvicted) {
    resources->budgetGiven = 50;
    Touch(ids[0]);
    Touch(ids[1]);
    EXPECT_TRUE(IsLoaded(ids[0]));
    EXPECT_TRUE(IsLoaded(ids[1]));
    EXPECT_EQ(resources->GetBytesInUse(), 80u) << "the budget is soft";
}

TEST_F(ResourceEvictionTest, LockedBlocksSurviveEviction) {
    resources->budgetGiven = 50;
    ASSERT_TRUE(resources->OpenResource(ids[0]));
    TickAt(2000);
    Touch(ids[1]);
    EXPECT_TRUE(IsLoaded(ids[0]));
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(resources->GetResourceData(ids[0], data, size));
    EXPECT_EQ(std::vector<uint8_t>(data, data + size), CountingBytes(SlotSize));
}

TEST_F(ResourceEvictionTest, EvictionLooksOnlyAtTheSizeClassesAsked) {
    Touch(ids[0]);
    TickAt(2000);
    EXPECT_FALSE(resources->Evict(true, false)) << "no large block";
    EXPECT_TRUE(resources->Evict(false, true));
    EXPECT_FALSE(IsLoaded(ids[0]));
    EXPECT_FALSE(resources->Evict(true, true)) << "nothing left";
}

// Stamps compare by their signed difference: a block used just before the
// clock wrapped is older than the tick just after it.
TEST_F(ResourceEvictionTest, StampsAcrossTheClockWrapKeepTheirOrder) {
    TickAt(0xFFFFFFF0);
    Touch(ids[0]);
    TickAt(0x10);
    EXPECT_TRUE(resources->Evict(true, true));
    EXPECT_FALSE(IsLoaded(ids[0]));
}

TEST_F(ResourceEvictionTest, RecomputingTheBudgetEvictsWhatNoLongerFits) {
    Touch(ids[0]);
    Touch(ids[1]);
    TickAt(2000);
    resources->budgetGiven = 50;
    EXPECT_FALSE(resources->RecomputeBudget());
    EXPECT_EQ(resources->GetBudget(), 50u);
    EXPECT_EQ(resources->GetBytesInUse(), 40u);
    EXPECT_FALSE(IsLoaded(ids[0]));
}

} // namespace
