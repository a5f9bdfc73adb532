#include "tests/core/resources/ResourceTestBase.h"

namespace {

class ResourcePreloadTest : public ResourceTestBase {
protected:
    static constexpr VRSObjectCode Shown{0, 4, 1};
    static constexpr VRSObjectCode Next{0, 4, 2};

    ResourcePreloadTest() {
        resources->AddActivePage(Shown);
        resources->MarkWanted(Shown, Next);
    }
    uint32_t For(const VRSObjectCode& page, int32_t slot, int32_t priority1 = 0, uint32_t priority2 = 0,
                 int32_t type = VRSResourceManager::PictureFile) {
        const uint32_t id = Stored(slot, type, priority1, priority2);
        resources->AddUser(id, page);
        return id;
    }
};

TEST_F(ResourcePreloadTest, TheOrderPutsEachBeforeTheFirstThatComesLater) {
    const uint32_t s5 = For(Next, 5, 5, 0);
    const uint32_t s1 = For(Next, 1, 5, 0);  // same priorities: the lower slot first
    const uint32_t s2 = For(Next, 2, 4, 0);  // a lower first priority first
    const uint32_t s3 = For(Next, 3, 4, 8);
    const uint32_t s4 = For(Next, 4, 4, 2);  // a lower second priority first
    const uint32_t s6 = For(Shown, 6, 9, 0); // the page shown first
    For(Next, 7, 0, 0, VRSResourceManager::WaveSound);
    For({0, 4, 9}, 8);
    resources->BuildPreloadOrder();
    EXPECT_EQ(resources->GetPreloadOrder(), (std::vector<uint32_t>{s6, s2, s4, s3, s1, s5}));
    resources->ClearPreloadOrder();
    EXPECT_TRUE(resources->GetPreloadOrder().empty());
}

TEST_F(ResourcePreloadTest, EachStepLoadsOneResourceAndLeavesItUnlocked) {
    const uint32_t first = For(Shown, 1);
    const uint32_t second = For(Next, 2);
    resources->BuildPreloadOrder();
    EXPECT_TRUE(resources->PreloadStep());
    EXPECT_TRUE(IsLoaded(first));
    EXPECT_FALSE(IsLoaded(second));
    EXPECT_FALSE(resources->GetResource(first)->IsInUse());
    EXPECT_TRUE(resources->PreloadStep());
    EXPECT_TRUE(IsLoaded(second));
    EXPECT_FALSE(resources->PreloadStep()) << "all loaded";
}

// With more in use than the budget there is no room at all, not a room
// that wrapped round to nearly 4 GB.
TEST_F(ResourcePreloadTest, NothingFitsWhileMoreIsInUseThanTheBudget) {
    resources->budgetGiven = 50;
    ASSERT_TRUE(resources->OpenResource(Stored(1)));
    ASSERT_TRUE(resources->OpenResource(Stored(2)));
    ASSERT_GT(resources->GetBytesInUse(), resources->GetBudget());
    const uint32_t wanted = For(Next, 3);
    resources->BuildPreloadOrder();
    EXPECT_FALSE(resources->PreloadStep());
    EXPECT_FALSE(IsLoaded(wanted));
}

// 40 bytes of a budget of 50 are held by a resource nobody needs: the next
// fits only by counting it as room.
TEST_F(ResourcePreloadTest, LoadedResourcesNobodyNeedsCountAsRoom) {
    resources->budgetGiven = 50;
    Touch(Stored(1));
    TickAt(2000);
    const uint32_t wanted = For(Next, 2);
    resources->BuildPreloadOrder();
    EXPECT_TRUE(resources->PreloadStep());
    EXPECT_TRUE(IsLoaded(wanted));
}

TEST_F(ResourcePreloadTest, AResourceThatCannotBeLoadedLeavesTheOrder) {
    const uint32_t broken = For(Shown, 1);
    resources->BuildPreloadOrder();
    player.UsePublication("Z:\\no\\such.vrs");
    EXPECT_FALSE(resources->PreloadStep());
    EXPECT_TRUE(resources->GetPreloadOrder().empty());
    EXPECT_FALSE(IsLoaded(broken));
}

// A load that fails reports the error; the box's message loop reaches the
// idle work again while the first step still runs.
TEST_F(ResourcePreloadTest, AStepCalledWhileOneRunsDoesNothing) {
    For(Shown, 1);
    resources->BuildPreloadOrder();
    player.UsePublication("Z:\\no\\such.vrs");
    std::vector<bool> nested;
    player.onResourceError = [&] { nested.push_back(resources->PreloadStep()); };
    EXPECT_FALSE(resources->PreloadStep());
    EXPECT_EQ(nested, std::vector<bool>{false});
    player.onResourceError = nullptr;
}

TEST_F(ResourcePreloadTest, LeavingThePageForgetsWhatItWanted) {
    For(Next, 1);
    resources->RemoveActivePage(Shown);
    resources->BuildPreloadOrder();
    EXPECT_TRUE(resources->GetPreloadOrder().empty());
}

} // namespace
