#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "core/app/VRSUpdateController.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSObjectAction.h"
#include "objects/motion/VRSPlayerAnimationController.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestDrawnObject.h"
#include "tests/support/TestObjectView.h"
#include "tests/support/TestPlayer.h"

namespace {

using Controller = VRSAnimationController;

constexpr VRSRect Page{0, 0, 100, 60};
constexpr VRSRect Home{30, 20, 50, 30};

// An object on its page whose record names a child controller, a fly-in
// at 90 degrees over 1000 ms, for one of its animations. Its own surface
// is one it would keep while it moves, unless it is cheap to redraw.
class ObjectAnimation : public testing::Test {
protected:
    Controller* AddController(int32_t instance, uint8_t kind) {
        auto* controller = new VRSPlayerAnimationController(MakeClassCode(0, 9), instance);
        controller->GetProperties()->kind = kind;
        controller->GetProperties()->flyInAngle = 90;
        object->InsertAfter(controller, nullptr);
        return controller;
    }
    void StartPage() {
        view.instance.SetRect(Page);
        view.Show();
        view.instance.Start();
    }
    // An update pass, the view's painting and a delivery of the queue, at that time.
    void RunAt(uint32_t time) {
        clock.Set(time);
        player.GetUpdateController()->Run();
        view.Present();
        player.OnTimerTick(clock.Now());
    }
    void ShowsUntilItArrives(bool cheapToRedraw);
    void HidesAtItsEnd(uint16_t flyOutMs);
    void Post(int32_t code) {
        auto* action = new VRSObjectAction();
        action->SetReceiverCode(object->GetCode());
        action->SetActionCode(code);
        action->SetViewCode(object->GetViewCode());
        action->SetPageCode(object->GetPageCode());
        player.PostAction(0, action, nullptr);
    }

    std::vector<std::string> log;
    TestClock clock{1000};
    TestPlayer player;
    TestObjectView view{{.page = Page}};
    TestDrawnObject* object = TestDrawnObject::Add(view.instance, "object", Home, log, RGB(255, 0, 0));
};

} // namespace

// The show starts the controller, showing until it arrives: painting
// posts no end while the object moves; its arrival ends the show at the
// next delivery, which activates it (and starts its hide delay). Drawn in
// its own surface or straight into the page's, it ends the same way.
void ObjectAnimation::ShowsUntilItArrives(bool cheapToRedraw) {
    object->cheapToRedraw = cheapToRedraw;
    Controller* controller = AddController(1, Controller::FlyIn);
    object->record.showAnimation = VRSObjectCode(0, 9, 1);
    object->record.autoHideDelay = 100;
    StartPage();
    EXPECT_EQ(object->HasOwnSurface(), !cheapToRedraw);
    EXPECT_TRUE(object->IsVisible());
    EXPECT_TRUE(object->IsShowRunning());
    EXPECT_EQ(object->GetAnimation(), controller);
    EXPECT_EQ(object->GetRect(), VRSRect(100, 20, 120, 30)) << "beyond the right edge";
    RunAt(1500);
    RunAt(1600);
    EXPECT_TRUE(object->IsShowRunning()) << "still under way";
    RunAt(2000);
    EXPECT_EQ(object->GetRect(), Home);
    EXPECT_EQ(object->GetAnimation(), nullptr);
    RunAt(2055);
    EXPECT_FALSE(object->IsShowRunning()) << "activated";
    EXPECT_TRUE(object->IsVisible());
    RunAt(2300);
    EXPECT_FALSE(object->IsVisible()) << "its hide delay ran from the activation";
}

TEST_F(ObjectAnimation, AShowAnimationInAnOwnSurfaceShowsUntilTheObjectArrives) {
    ShowsUntilItArrives(false);
}

TEST_F(ObjectAnimation, AShowAnimationDrawnIntoThePageShowsUntilTheObjectArrives) {
    ShowsUntilItArrives(true);
}

// The hide starts the controller and the object is hidden when it ends; a
// fly-out of no time at all ends the hide at once.
void ObjectAnimation::HidesAtItsEnd(uint16_t flyOutMs) {
    Controller* controller = AddController(2, Controller::FlyOut);
    controller->GetProperties()->flyOutMs = flyOutMs;
    object->record.hideAnimation = VRSObjectCode(0, 9, 2);
    StartPage();
    Post(VRSActionCode::Hide);
    RunAt(1055);
    EXPECT_EQ(object->IsVisible(), flyOutMs > 0);
    EXPECT_EQ(object->IsHidePending(), flyOutMs > 0);
    RunAt(1055 + flyOutMs);
    EXPECT_FALSE(object->IsVisible());
    EXPECT_FALSE(object->IsHidePending());
}

TEST_F(ObjectAnimation, AHideAnimationHidesTheObjectAtItsEnd) {
    HidesAtItsEnd(400);
}

TEST_F(ObjectAnimation, AHideAnimationOfNoTimeHidesAtOnce) {
    HidesAtItsEnd(0);
}

// The page-shown animation starts with the page and stops when the object
// hides; a code that names no controller shows and hides at once.
TEST_F(ObjectAnimation, ThePageShownAnimationRunsUntilTheObjectHides) {
    Controller* bounce = AddController(3, Controller::Bounce);
    object->record.pageShownAnimation = VRSObjectCode(0, 9, 3);
    object->record.hideAnimation = VRSObjectCode(0, 9, 99);
    StartPage();
    EXPECT_TRUE(bounce->IsRunning());
    EXPECT_EQ(object->GetAnimation(), bounce);
    Post(VRSActionCode::Hide);
    RunAt(1055);
    EXPECT_FALSE(bounce->IsRunning());
    EXPECT_FALSE(object->IsVisible());
}

// Only the controller that moves the object ends its animation.
TEST_F(ObjectAnimation, AnotherControllersEndChangesNothing) {
    Controller* moving = AddController(4, Controller::Bounce);
    Controller* other = AddController(5, Controller::Bounce);
    object->record.pageShownAnimation = VRSObjectCode(0, 9, 4);
    StartPage();
    object->AnimationEnded(other);
    EXPECT_EQ(object->GetAnimation(), moving);
    object->AnimationEnded(moving);
    EXPECT_EQ(object->GetAnimation(), nullptr);
}
