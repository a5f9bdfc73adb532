#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSEventCondition.h"
#include "core/behaviour/VRSPlayerGotoPageAction.h"
#include "core/publication/VRSPage.h"
#include "core/publication/VRSPageInstanceCopy.h"
#include "core/tree/VRSObject.h"
#include "foundation/VRSFileException.h"
#include "tests/support/PublicationReading.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestPlayer.h"

namespace {

int liveObjects = 0;

// A page object {1,40,n} that logs when its page instance starts, with the
// number of actions queued at that moment.
class TestObject : public VRSObject {
public:
    TestObject(int32_t instance, TestPlayer& player)
        : VRSObject(MakeClassCode(1, 40), instance), player(player) {
        ++liveObjects;
    }
    TestObject(const TestObject& other) : VRSObject(other), player(other.player) { ++liveObjects; }
    ~TestObject() override { --liveObjects; }

    VRSObject* Clone() const override { return new TestObject(*this); }
    VRSObjectObjectProperties* GetProperties() override { return &properties; }
    void PageShown() override {
        player.log.push_back("shown " + std::to_string(GetCode().instance) + " with " +
                             std::to_string(player.GetEventQueue()->GetCount()) + " queued");
        VRSObject::PageShown();
    }

private:
    TestPlayer& player;
    VRSObjectObjectProperties properties;
};

struct Queued {
    VRSObjectCode receiver;
    int32_t actionCode;
    VRSObjectCode viewCode, pageCode;
    uint32_t due;

    bool operator==(const Queued&) const = default;
};

const VRSObjectCode pageCode(0, 4, 1);
const VRSObjectCode noCode(0, 0, 0);

VRSObjectCode ObjectCode(int32_t n) { return VRSObjectCode(1, 40, n); }

// One page {0,4,1} holding the objects {1,40,1} and {1,40,2}, the second
// with a child {1,40,3}, in a publication the player holds; the views
// {0,3,1}, {0,3,2} and {0,3,3} are open.
class PageInstanceTest : public testing::Test {
protected:
    void SetUp() override { liveObjects = 0; }

    void Make(const PageFields& fields = PageFields{}) {
        player.SetPublication(ReadOnePage(fields).release());
        page = OnlyPage(*player.GetPublication());
        ASSERT_NE(page, nullptr);
        page->InsertAfter(new TestObject(1, player), nullptr);
        auto* second = new TestObject(2, player);
        page->InsertAfter(second, nullptr);
        second->InsertAfter(new TestObject(3, player), nullptr);
        for (int32_t n = 1; n <= 3; ++n)
            views.push_back(player.AddTestView(n));
    }

    TestView& View(int32_t n) { return *views[n - 1]; }
    VRSPageInstance* Shown(int32_t view) { return View(view).shown; }
    VRSObject* Receiver(int32_t object, int32_t view) {
        return dynamic_cast<VRSObject*>(player.FindReceiver(ObjectCode(object), View(view).GetCode(), pageCode));
    }
    VRSPageInstance& Own() { return *page; }

    // Everything queued, in due order; the queue is emptied.
    std::vector<Queued> TakeQueued() {
        std::vector<Queued> queued;
        KTAutoPtr<VRSObjectAction> action;
        KTAutoPtr<VRSEventCondition> condition;
        uint32_t due = 0;
        while (player.GetEventQueue()->PopDue(clock.Now() + VRSPlayer::MaxDelay, action, condition, due))
            queued.push_back(Queued{action->GetReceiverCode(), action->GetActionCode(), action->GetViewCode(),
                                    action->GetPageCode(), due});
        return queued;
    }

    TestClock clock{1000};
    TestPlayer player;
    VRSPage* page = nullptr;
    std::vector<TestView*> views;
};

TEST_F(PageInstanceTest, AViewShowsThePageItselfUntilItReleasesIt) {
    Make();
    ASSERT_TRUE(page->GetInstanceForView(View(1), false));
    EXPECT_EQ(player.log, (TestLog{"set 0.4.1 0.3.1", "show 0.3.1"}));
    EXPECT_EQ(Shown(1), &Own());
    EXPECT_EQ(Own().GetView(), &View(1));
    EXPECT_EQ(Own().GetViewCode(), View(1).GetCode());
    EXPECT_EQ(page->GetReferenceCount(), 1);
    EXPECT_EQ(View(1).invalidations, 1);
    EXPECT_EQ(Receiver(1, 1), page->GetAt(0));
    EXPECT_EQ(Receiver(3, 1), page->GetAt(1)->GetAt(0)) << "children are attached too";

    player.log.clear();
    EXPECT_FALSE(page->ReleaseInstance(View(2))) << "a view that shows none of the page";
    EXPECT_EQ(page->GetReferenceCount(), 1);
    EXPECT_TRUE(page->ReleaseInstance(View(1)));
    EXPECT_EQ(player.log, TestLog{"leave 0.4.1 0.3.1"});
    EXPECT_EQ(Shown(1), nullptr);
    EXPECT_EQ(Own().GetView(), nullptr);
    EXPECT_EQ(page->GetReferenceCount(), 0);
    EXPECT_EQ(Receiver(1, 1), nullptr);
    EXPECT_EQ(Receiver(3, 1), nullptr);
    EXPECT_EQ(page->GetChildCount(), 2) << "the page's own instance keeps its objects";
    EXPECT_FALSE(page->ReleaseInstance(View(1)));
    EXPECT_EQ(page->GetReferenceCount(), 0);
}

// The copy's objects have the same codes but answer to the second view's
// code, so the receiver table keeps the two showings apart.
TEST_F(PageInstanceTest, ASecondViewGetsACopyWithClonedObjects) {
    Make();
    ASSERT_TRUE(page->GetInstanceForView(View(1), false));
    ASSERT_TRUE(page->GetInstanceForView(View(2), false));
    auto* copy = dynamic_cast<VRSPageInstanceCopy*>(Shown(2));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPage(), page);
    EXPECT_EQ(copy->GetView(), &View(2));
    EXPECT_EQ(page->GetReferenceCount(), 2);
    EXPECT_EQ(liveObjects, 6);
    ASSERT_EQ(copy->GetChildCount(), 2);
    for (int32_t n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        ASSERT_NE(Receiver(n, 1), nullptr);
        ASSERT_NE(Receiver(n, 2), nullptr);
        EXPECT_NE(Receiver(n, 1), Receiver(n, 2));
        EXPECT_EQ(Receiver(n, 2)->GetCode(), ObjectCode(n));
        EXPECT_EQ(Receiver(n, 2)->GetPageCode(), pageCode);
    }
    EXPECT_EQ(Receiver(1, 2), copy->GetAt(0));
    EXPECT_EQ(Receiver(3, 2), copy->GetAt(1)->GetAt(0));
    EXPECT_NE(&copy->GetOwnProperties(), page->GetProperties());
    EXPECT_EQ(copy->GetOwnProperties().pageRect, page->GetProperties()->pageRect);

    EXPECT_TRUE(page->ReleaseInstance(View(2)));
    EXPECT_EQ(liveObjects, 3) << "the copy went with its objects";
    EXPECT_EQ(Receiver(1, 2), nullptr);
    EXPECT_EQ(Receiver(1, 1), page->GetAt(0));
    EXPECT_EQ(Own().GetView(), &View(1));
    EXPECT_EQ(page->GetReferenceCount(), 1);
}

TEST_F(PageInstanceTest, ThePagesOwnInstanceFreedBeforeACopyGoesToTheNextView) {
    Make();
    ASSERT_TRUE(page->GetInstanceForView(View(1), false));
    ASSERT_TRUE(page->GetInstanceForView(View(2), false));
    VRSPageInstance* copy = Shown(2);
    EXPECT_TRUE(page->ReleaseInstance(View(1)));
    EXPECT_EQ(liveObjects, 6) << "the page's own instance is never deleted";
    ASSERT_TRUE(page->GetInstanceForView(View(3), false));
    EXPECT_EQ(Shown(3), &Own());
    EXPECT_EQ(Shown(2), copy);
    EXPECT_EQ(liveObjects, 6);
    EXPECT_EQ(page->GetReferenceCount(), 2);
}

TEST_F(PageInstanceTest, ForcingANewInstanceCopiesEvenAFreePage) {
    Make();
    ASSERT_TRUE(page->GetInstanceForView(View(1), true));
    EXPECT_NE(Shown(1), &Own());
    EXPECT_EQ(Own().GetView(), nullptr);
    EXPECT_EQ(liveObjects, 6);
    EXPECT_TRUE(page->ReleaseInstance(View(1)));
    EXPECT_EQ(liveObjects, 3);
    EXPECT_EQ(page->GetReferenceCount(), 0);
}

TEST_F(PageInstanceTest, APageWhoseObjectsCannotLoadIsNotShown) {
    Make();
    player.pageManager.loads = false;
    EXPECT_FALSE(page->GetInstanceForView(View(1), false));
    EXPECT_TRUE(player.log.empty());
    EXPECT_EQ(Shown(1), nullptr);
    EXPECT_EQ(Own().GetView(), nullptr);
    EXPECT_EQ(page->GetReferenceCount(), 0);
}

// The map names event 1 and then event 0, so both fire in map order, each
// addressed to the showing that starts.
TEST_F(PageInstanceTest, StartRunsTheObjectsThenThePagesAutomaticStartEvents) {
    PageFields fields;
    fields.events = {{31}, {32, 33}};
    fields.autoStartEvents = {1, 0};
    Make(fields);
    for (int32_t view : {1, 2}) {
        SCOPED_TRACE(view);
        ASSERT_TRUE(page->GetInstanceForView(View(view), false));
        player.log.clear();
        Shown(view)->Start();
        EXPECT_EQ(player.log, (TestLog{"shown 1 with 0 queued", "shown 2 with 0 queued", "shown 3 with 0 queued"}));
        const VRSObjectCode viewCode = View(view).GetCode();
        const uint32_t due = VRSPlayer::DueTime(clock.Now(), 0);
        EXPECT_EQ(TakeQueued(), (std::vector<Queued>{{VRSObjectCode(1, 2, 32), 32, viewCode, pageCode, due},
                                                    {VRSObjectCode(1, 2, 33), 33, viewCode, pageCode, due},
                                                    {VRSObjectCode(1, 2, 31), 31, viewCode, pageCode, due}}));
    }
}

TEST_F(PageInstanceTest, APageThatGoesOnByItselfQueuesTheGotoUntilItsViewLeaves) {
    PageFields fields;
    fields.autoAdvanceDelay = 2000;
    fields.autoAdvanceTarget = {0, 4, 3};
    Make(fields);
    ASSERT_TRUE(page->GetInstanceForView(View(2), false));
    Shown(2)->Start();
    KTAutoPtr<VRSObjectAction> action;
    KTAutoPtr<VRSEventCondition> condition;
    uint32_t due = 0;
    ASSERT_TRUE(player.GetEventQueue()->PopDue(clock.Now() + 2000, action, condition, due));
    EXPECT_EQ(due, VRSPlayer::DueTime(clock.Now(), 2000));
    auto* advance = dynamic_cast<VRSPlayerGotoPageAction*>(action.Get());
    ASSERT_NE(advance, nullptr);
    EXPECT_EQ(advance->GetReceiverCode(), VRSObjectCode(0, 0, 1));
    EXPECT_EQ(advance->GetActionCode(), VRSActionCode::GotoPage);
    EXPECT_EQ(advance->GetViewCode(), View(2).GetCode());
    EXPECT_EQ(advance->GetPageCode(), pageCode);
    EXPECT_EQ(advance->GetTarget(), VRSObjectCode(0, 4, 3));
    EXPECT_EQ(condition.Get(), nullptr);

    Shown(2)->Start();
    EXPECT_EQ(player.GetEventQueue()->GetCount(), 1);
    player.CloseAllViews();
    EXPECT_EQ(player.GetEventQueue()->GetCount(), 0) << "the view left the page";
}

TEST_F(PageInstanceTest, ActivationStopsTheSoundsThePageAsksFor) {
    const struct {
        uint8_t flags;
        TestLog stopped;
    } cases[] = {
        {0x00, {}},
        {0x05, {"stop wave", "stop CD audio"}},
        {0x02, {"stop MIDI"}},
        {0xF8, {}}, // bits without meaning
    };
    TestSoundManager sound(player.log);
    player.soundManager = &sound;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << int(c.flags));
        PageFields fields;
        fields.soundStopFlags = c.flags;
        player.CloseAllViews();
        views.clear();
        Make(fields);
        player.log.clear();
        ASSERT_TRUE(page->GetInstanceForView(View(1), false));
        TestLog expected{"set 0.4.1 0.3.1"};
        expected.insert(expected.end(), c.stopped.begin(), c.stopped.end());
        expected.push_back("show 0.3.1");
        EXPECT_EQ(player.log, expected);
    }
    player.CloseAllViews();
    player.soundManager = nullptr;
}

// A view that throws while it takes, redraws or shows the instance leaves
// the page as it was: not held by this view, no copy left over, no object
// answering to the view, and the exception goes on.
TEST_F(PageInstanceTest, AViewThatThrowsWhileTakingThePageLeavesItAsItWas) {
    Make();
    for (bool asCopy : {false, true}) {
        for (const char* call : {"set", "invalidate", "show"}) {
            SCOPED_TRACE(testing::Message() << call << (asCopy ? " as a copy" : ""));
            if (asCopy) {
                ASSERT_TRUE(page->GetInstanceForView(View(1), false));
            }
            const int32_t held = page->GetReferenceCount();
            const int32_t objects = liveObjects;
            View(2).throwsIn = call;
            player.log.clear();
            EXPECT_THROW(page->GetInstanceForView(View(2), false), VRSFileCorruptFileException);
            EXPECT_EQ(player.log.back(), "leave 0.4.1 0.3.2");
            EXPECT_EQ(page->GetReferenceCount(), held);
            EXPECT_EQ(liveObjects, objects);
            EXPECT_EQ(Shown(2), nullptr);
            EXPECT_EQ(Receiver(1, 2), nullptr);
            EXPECT_EQ(Receiver(3, 2), nullptr);
            EXPECT_EQ(Own().GetView(), asCopy ? &View(1) : nullptr);
            View(2).throwsIn.clear();
            ASSERT_TRUE(page->GetInstanceForView(View(2), false)) << "the page can still be shown";
            EXPECT_EQ(Shown(2) == &Own(), !asCopy);
            page->ReleaseInstance(View(2));
            page->ReleaseInstance(View(1));
        }
    }
}

} // namespace
