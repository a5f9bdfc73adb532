#include "presentation/views/VRSRunView.h"
#include "tests/objects/resources/ResourceObjectTestBase.h"

namespace {

// Each page n shows the stored picture of slot n.
class ResourcePreloadingTest : public ResourceObjectTestBase {
protected:
    ResourcePreloadingTest() {
        for (int32_t n = 1; n <= 4; ++n)
            pictures[n - 1] = Stored(n, n);
    }
    // The manager's resource of the slot; null when it was never registered.
    VRSResource* OfSlot(int32_t slot) { return resources->GetResource(uint32_t(slot) << 16); }

    VRSPlayerInternalResourceObject* pictures[4] = {};
};

TEST_F(ResourcePreloadingTest, AShownPageIsActiveUntilItIsLeft) {
    Show(1);
    resources->BuildPreloadOrder();
    EXPECT_EQ(resources->GetPreloadOrder(), std::vector<uint32_t>{pictures[0]->GetResourceId()});
    Leave(1);
    EXPECT_TRUE(resources->GetPreloadOrder().empty()) << "leaving empties the order";
    resources->BuildPreloadOrder();
    EXPECT_TRUE(resources->GetPreloadOrder().empty()) << "no page is active";
}

// The view still showing the page keeps its pictures first in line and the
// pages it wants preloaded.
TEST_F(ResourcePreloadingTest, APageShownInTwoViewsStaysActiveUntilBothLeaveIt) {
    Show(1, 1);
    Show(1, 2);
    Page(1).PreloadNext();
    const std::vector<uint32_t> order{1u << 16, 2u << 16};
    ASSERT_EQ(resources->GetPreloadOrder(), order);
    Leave(1, 1);
    EXPECT_EQ(resources->GetPreloadOrder(), order) << "the other view still shows the page";
    resources->BuildPreloadOrder();
    EXPECT_EQ(resources->GetPreloadOrder(), order);
    Leave(1, 2);
    EXPECT_TRUE(resources->GetPreloadOrder().empty());
    resources->BuildPreloadOrder();
    EXPECT_TRUE(resources->GetPreloadOrder().empty()) << "no page is active";
}

// Slot n is registered n-th: page 1's when it is shown, then pages 2 to 4's
// by the preloading.
TEST_F(ResourcePreloadingTest, PreloadingRegistersTheNextThreePagesAndWantsTheNextOne) {
    Show(1);
    Page(1).PreloadNext();
    for (int32_t n = 2; n <= 4; ++n) {
        ASSERT_NE(OfSlot(n), nullptr) << n;
        EXPECT_EQ(OfSlot(n)->GetUsers(), std::vector<VRSObjectCode>{Page(n).GetCode()}) << n;
        EXPECT_EQ(Page(n).GetReferenceCount(), 0) << "released again";
    }
    EXPECT_EQ(resources->GetPreloadOrder(), (std::vector<uint32_t>{1u << 16, 2u << 16}));
    EXPECT_TRUE(resources->PreloadStep());
    EXPECT_TRUE(resources->PreloadStep());
    EXPECT_FALSE(resources->PreloadStep());
    EXPECT_TRUE(OfSlot(2)->IsLoaded());
    EXPECT_FALSE(OfSlot(3)->IsLoaded());
}

TEST_F(ResourcePreloadingTest, TheLastPageHasNothingToPreload) {
    Show(4);
    Page(4).PreloadNext();
    EXPECT_TRUE(resources->GetPreloadOrder().empty());
    EXPECT_EQ(OfSlot(2), nullptr);
}

TEST_F(ResourcePreloadingTest, TheRunViewPreloadsOncePerPage) {
    VRSRunView view(3);
    ASSERT_TRUE(Page(1).GetInstanceForView(view, false));
    view.OnIdle();
    ASSERT_EQ(resources->GetPreloadOrder().size(), 2u);
    resources->ClearPreloadOrder();
    view.OnIdle();
    EXPECT_TRUE(resources->GetPreloadOrder().empty()) << "once per page";
    Page(1).ReleaseInstance(view);
    ASSERT_TRUE(Page(2).GetInstanceForView(view, false));
    view.OnIdle();
    EXPECT_EQ(resources->GetPreloadOrder().size(), 2u) << "the next page preloads again";
    Page(2).ReleaseInstance(view);
}

} // namespace
