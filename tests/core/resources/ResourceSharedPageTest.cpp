// A page shown in two views at once (the main window and a chapter window,
// or the printer) is left by one view and still shown by the other: the
// resource manager must go on treating it as shown until the last view
// leaves it.
#include <vector>

#include "core/publication/VRSPage.h"
#include "tests/core/resources/ResourceTestBase.h"
#include "tests/support/PublicationReading.h"

namespace {

// The publication's one page, shown through its instances as the player
// shows it, in the views {0,3,1} and {0,3,2}. Slot 1 holds a picture of the
// page, slot 2 one of the page after it, slot 3 one nobody needs; a budget
// of 130 bytes holds three of them.
class ResourceSharedPageTest : public ResourceTestBase {
protected:
    static constexpr VRSObjectCode Next{0, 4, 2};
    static constexpr uint32_t ThreeSlots = 130;

    ResourceSharedPageTest() {
        player.SetPublication(ReadOnePage(PageFields{}).release());
        page = OnlyPage(*player.GetPublication());
        views[0] = player.AddTestView(1);
        views[1] = player.AddTestView(2);
    }

    uint32_t StoredFor(int32_t slot, const VRSObjectCode& user) {
        const uint32_t id = Stored(slot);
        resources->AddUser(id, user);
        return id;
    }

    VRSPage* page = nullptr;
    TestView* views[2] = {};
};

// The page's own instance goes to the first view and a copy to the second;
// either may be the one left first.
TEST_F(ResourceSharedPageTest, APageLeftByOneOfTwoViewsStaysShownUntilTheOtherLeavesIt) {
    ASSERT_NE(page, nullptr);
    const VRSObjectCode shown = page->GetPageCode();
    for (int leftFirst : {0, 1}) {
        SCOPED_TRACE(leftFirst == 0 ? "the view of the page's own instance leaves first"
                                    : "the view of the copy leaves first");
        resources = &player.InstallResourceManager(ThreeSlots);
        const uint32_t start = 1000 + 1000 * uint32_t(leftFirst);
        TickAt(start);
        const uint32_t own = StoredFor(1, shown);
        const uint32_t wanted = StoredFor(2, Next);
        const uint32_t idle = Stored(3);
        Touch(own); // the least recently used of all
        TickAt(start + 10);
        Touch(idle);
        ASSERT_TRUE(page->GetInstanceForView(*views[0], false));
        ASSERT_TRUE(page->GetInstanceForView(*views[1], false));
        ASSERT_NE(views[0]->shown, views[1]->shown);
        // What the view's preloading does for the page shown.
        resources->MarkWanted(shown, Next);
        resources->BuildPreloadOrder();
        const std::vector<uint32_t> order{own, wanted};
        ASSERT_EQ(resources->GetPreloadOrder(), order);

        ASSERT_TRUE(page->ReleaseInstance(*views[leftFirst]));
        EXPECT_EQ(resources->GetPreloadOrder(), order) << "the other view still shows the page";
        TickAt(start + 20);
        EXPECT_TRUE(resources->PreloadStep());
        EXPECT_TRUE(IsLoaded(wanted)) << "the page after it is still preloaded";
        TickAt(start + 30);
        Touch(Stored(4)); // a fourth needs room
        EXPECT_FALSE(IsLoaded(idle)) << "what nobody needs goes first";
        EXPECT_TRUE(IsLoaded(own)) << "the page shown keeps its picture";
        EXPECT_TRUE(IsLoaded(wanted)) << "and the one it wants";

        ASSERT_TRUE(page->ReleaseInstance(*views[1 - leftFirst]));
        EXPECT_TRUE(resources->GetPreloadOrder().empty()) << "no view shows the page any more";
        TickAt(start + 40);
        Touch(Stored(5));
        EXPECT_FALSE(IsLoaded(own)) << "the picture of a page no longer shown, the least recently used, goes";
        EXPECT_TRUE(IsLoaded(wanted));
    }
}

} // namespace
