#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSAutoStartTrigger.h"
#include "core/behaviour/VRSEvent.h"
#include "core/behaviour/VRSObjectAction.h"
#include "core/tree/VRSClassRegistry.h"
#include "presentation/effects/VRSFX.h"
#include "presentation/effects/VRSFXManager.h"
#include "presentation/views/VRSScreenBuffer.h"
#include "tests/support/ClassRegistration.h"
#include "tests/support/GraphicalRecordWriter.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestDrawnObject.h"
#include "tests/support/TestObjectView.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestPublication.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
const VRSObjectCode StartedReceiver(0, 0, 9);

// An effect that ends when the test says so. It draws nothing, or, given
// the object's surface, the object through that surface, as an effect that
// has reached its new picture does.
class TestFX : public VRSFX {
public:
    TestFX(std::vector<std::string>& log, VRSBitmapObjectSurface* newImage, int32_t& starts)
        : log(log), newImage(newImage), starts(starts) {}
    void OnUpdate(uint32_t&) override {}
    void Draw(const VRSRect& source, const VRSRect& destination) override {
        log.push_back("effect");
        if (newImage)
            newImage->DrawTo(source, destination, nullptr, nullptr, 0);
    }
    void Start(bool reverse) override {
        log.push_back(reverse ? "effect backward" : "effect forward");
        ++starts;
        VRSFX::Start(reverse);
    }
    void End() { SetDone(); }

private:
    std::vector<std::string>& log;
    VRSBitmapObjectSurface* newImage;
    int32_t& starts;
};

// The player with two transitions, "Test", which draws nothing, and "Drawn",
// which draws the object: it keeps the last effect made and counts those
// started. Neither runs modally, so a blocking transition asks for one that
// the view lets go again unstarted.
class EffectPlayer : public TestPlayer {
public:
    explicit EffectPlayer(std::vector<std::string>& log) {
        Register("Test", log, false);
        Register("Drawn", log, true);
    }
    VRSFXManager* GetFXManager() override { return &effects; }

    VRSFXManager effects;
    TestFX* last = nullptr;
    int32_t startedCount = 0;

private:
    void Register(const char* name, std::vector<std::string>& log, bool drawsTheObject) {
        effects.Register(name, name, [this, &log, drawsTheObject](const VRSFXParams&,
                                                            VRSBitmapObjectSurface* newImage,
                                                            VRSBitmapObjectSurface*, VRSDrawingSurface*) {
            auto made = std::make_unique<TestFX>(log, drawsTheObject ? newImage : nullptr, startedCount);
            last = made.get();
            return std::unique_ptr<VRSFX>(std::move(made));
        });
    }
};

// Events on the automatic start that post the action code to the receiver
// that counts them.
void GiveAutoStartEvent(TestDrawnObject& object, int32_t actionCode) {
    RegisterOnce(3, 0, CreateFixed<VRSEvent>);
    RegisterOnce(3, 1, CreateWithCode<VRSObjectAction>);
    RegisterOnce(3, 22, CreateFixed<VRSAutoStartTrigger>);
    const VRSObjectCode code(1, 41, 1);
    PublicationWriter writer;
    FolderWriter& folder = writer.Slot(0).Object(code.category, code.classIndex, code.instance);
    FolderWriter& event = folder.Keyless().Record(3, 0);
    event.Record(3, 1).Data().Code(0, 0, 9).I32(actionCode).Code(0, 0, 0).Code(0, 0, 0);
    event.Data().U32(0);
    FolderWriter& map = folder.Keyless();
    map.Record(3, 22);
    map.Data().I16(0);
    VRSGraphicalObject::VRSObjectObjectProperties events;
    ASSERT_TRUE(ReadObjectRecord(writer, code, events));
    object.record.VRSObjectObjectProperties::CopyFrom(events);
}

void SetTransitions(TestDrawnObject& object, const std::string& show, const std::string& hide) {
    GraphicalFields fields;
    fields.showTransition = show;
    fields.hideTransition = hide;
    const VRSRect design = object.record.designRect;
    ASSERT_TRUE(ReadGraphicalRecord(fields, object.record));
    object.record.designRect = design;
}

class ObjectShowing : public testing::Test {
protected:
    TestDrawnObject* Add(VRSRecursiveObjectContainer& parent, const char* name, const VRSRect& rect,
                         COLORREF fill = Red) {
        return TestDrawnObject::Add(parent, name, rect, log, fill);
    }
    void StartPage() {
        view.Show();
        view.instance.Start();
    }
    // The queue's delivery after that many milliseconds more.
    void Deliver(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        player.OnTimerTick(clock.Now());
    }
    std::vector<int32_t> Started() { return started.received; }
    void Post(const VRSGraphicalObject& object, int32_t code) {
        auto* action = new VRSObjectAction();
        action->SetReceiverCode(object.GetCode());
        action->SetActionCode(code);
        action->SetViewCode(object.GetViewCode());
        action->SetPageCode(object.GetPageCode());
        player.PostAction(0, action, nullptr);
    }

    std::vector<std::string> log;
    TestClock clock{1000};
    EffectPlayer player{log};
    TestObjectView view{{}};
    TestReceiver started{StartedReceiver, view.GetCode(), {0, 4, 7}};
};

// When an object's record shows it and hides it, on the queue's clock.
struct DelayCase {
    const char* name;
    bool visibleAtStart;
    int32_t autoShow, autoHide;
    // Visibility at deliveries of the queue this long after the page started.
    std::vector<std::pair<uint32_t, bool>> seen;
};

const DelayCase delayCases[] = {
    {"ShowsAtTheNextDelivery", false, 0, -1, {{0, true}, {5000, true}}},
    {"ShowsAfterItsDelay", false, 1000, -1, {{550, false}, {1100, true}}},
    {"HidesAfterItsDelay", true, -1, 3000, {{0, true}, {2750, true}, {3100, false}}},
    {"ShowsThenHides", false, 0, 500, {{55, true}, {330, true}, {660, false}}},
    {"WithoutDelaysStaysHidden", false, -1, -1, {{55, false}, {5000, false}}},
    {"WithoutDelaysStaysShown", true, -1, -1, {{55, true}, {5000, true}}},
};

class ObjectDelays : public ObjectShowing, public testing::WithParamInterface<DelayCase> {};

} // namespace

TEST_P(ObjectDelays, ShowAndHideOnTheClock) {
    const DelayCase& c = GetParam();
    TestDrawnObject* object = Add(view.instance, "object", {0, 0, 10, 10});
    object->record.visibleAtStart = c.visibleAtStart;
    object->record.autoShowDelay = c.autoShow;
    object->record.autoHideDelay = c.autoHide;
    StartPage();
    EXPECT_EQ(object->IsVisible(), c.visibleAtStart) << "before the first delivery";
    uint32_t now = 0;
    for (const auto& [time, visible] : c.seen) {
        Deliver(time - now);
        now = time;
        EXPECT_EQ(object->IsVisible(), visible) << "at " << time << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ObjectDelays, testing::ValuesIn(delayCases),
                         [](const testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.name); });

// A child shows with its parent, and hides with it.
TEST_F(ObjectShowing, ChildrenFollowTheirParent) {
    TestDrawnObject* parent = Add(view.instance, "parent", {0, 0, 10, 10});
    TestDrawnObject* child = Add(*parent, "child", {2, 2, 4, 4}, Blue);
    parent->record.visibleAtStart = false;
    StartPage();
    EXPECT_FALSE(child->IsVisible());
    Post(*parent, VRSActionCode::Show);
    Deliver(55);
    EXPECT_TRUE(parent->IsVisible());
    EXPECT_TRUE(child->IsVisible());
    view.Present();
    EXPECT_EQ(view.Pixel(3, 3), Blue);
    Post(*parent, VRSActionCode::HideNow);
    Deliver(55);
    EXPECT_FALSE(parent->IsVisible());
    EXPECT_FALSE(child->IsVisible());
}

// A stepped show: visible at once and drawn by its effect; the end is
// seen at the next painting, which posts the activation, and activation
// runs once however often it is painted before the queue delivers.
TEST_F(ObjectShowing, AShowEffectActivatesOnceWhenItEnds) {
    TestDrawnObject* object = Add(view.instance, "object", {0, 0, 10, 10});
    SetTransitions(*object, "Test", "");
    GiveAutoStartEvent(*object, 501);
    StartPage();
    ASSERT_NE(player.last, nullptr);
    EXPECT_TRUE(object->IsVisible());
    EXPECT_TRUE(object->IsShowRunning());
    log.clear();
    view.Present();
    EXPECT_EQ(log, (std::vector<std::string>{"object", "effect"}));

    Post(*object, VRSActionCode::Hide);
    Deliver(55);
    EXPECT_TRUE(object->IsVisible()) << "a hide while showing is ignored";
    EXPECT_EQ(Started(), std::vector<int32_t>{});

    player.last->End();
    for (int paints = 0; paints < 3; ++paints) {
        view.Buffer().InvalidateAll();
        view.Present();
    }
    Deliver(55);
    Deliver(55);
    EXPECT_FALSE(object->IsShowRunning());
    EXPECT_EQ(Started(), std::vector<int32_t>{501});
    Post(*object, VRSActionCode::Activate);
    Deliver(55);
    EXPECT_EQ(Started(), std::vector<int32_t>{501});
}

// Hide now ends a show at once, effect and all.
TEST_F(ObjectShowing, HideNowEndsAShow) {
    TestDrawnObject* object = Add(view.instance, "object", {0, 0, 10, 10});
    SetTransitions(*object, "Test", "");
    StartPage();
    ASSERT_TRUE(object->IsShowRunning());
    Post(*object, VRSActionCode::HideNow);
    Deliver(55);
    EXPECT_FALSE(object->IsVisible());
    EXPECT_FALSE(object->IsShowRunning());
    EXPECT_TRUE(object->IsTransparent());
}

// While its show effect runs, the object is drawn without its shadow: the
// shadow comes in once the effect has ended.
TEST_F(ObjectShowing, NoShadowWhileAnEffectRuns) {
    TestDrawnObject* object = Add(view.instance, "object", {2, 2, 6, 6});
    SetTransitions(*object, "Drawn", "");
    object->record.shadowX = 2;
    object->record.shadowY = 1;
    object->record.shadowColour = Blue;
    StartPage();
    ASSERT_TRUE(object->IsShowRunning());
    // The object, and its shadow beside it and below it.
    const auto seen = [this] { return std::vector<COLORREF>{view.Pixel(3, 3), view.Pixel(6, 3), view.Pixel(4, 6)}; };
    view.Present();
    EXPECT_EQ(seen(), (std::vector<COLORREF>{Red, White, White})) << "the effect draws the object alone";

    player.last->End();
    view.Buffer().InvalidateAll();
    view.Present();
    EXPECT_EQ(seen(), (std::vector<COLORREF>{Red, Blue, Blue}));
}

// A stepped hide keeps the object until its effect ends and it is painted.
TEST_F(ObjectShowing, AHideEffectHidesWhenItEnds) {
    TestDrawnObject* object = Add(view.instance, "object", {0, 0, 10, 10});
    SetTransitions(*object, "", "Test");
    StartPage();
    log.clear();
    Post(*object, VRSActionCode::Hide);
    Deliver(55);
    EXPECT_EQ(log, std::vector<std::string>{"effect backward"});
    EXPECT_TRUE(object->IsVisible());
    EXPECT_TRUE(object->IsHidePending());
    view.Present();
    Deliver(55);
    EXPECT_TRUE(object->IsVisible());
    player.last->End();
    view.Buffer().InvalidateAll();
    view.Present();
    Deliver(55);
    EXPECT_FALSE(object->IsVisible());
    EXPECT_FALSE(object->IsHidePending());
}

// A show effect that no effect bears shows the object at once; its page
// start then fires its automatic start once, not again for having been
// visible after the show.
TEST_F(ObjectShowing, AnUnknownEffectShowsAtOnceAndStartsOnce) {
    TestDrawnObject* object = Add(view.instance, "object", {0, 0, 10, 10});
    SetTransitions(*object, "Nothing", "");
    object->record.autoHideDelay = 1000;
    GiveAutoStartEvent(*object, 502);
    StartPage();
    EXPECT_TRUE(object->IsVisible());
    EXPECT_FALSE(object->IsShowRunning());
    EXPECT_EQ(player.GetEventQueue()->GetCount(), 2) << "one start event and one hide";
    Deliver(55);
    EXPECT_EQ(Started(), std::vector<int32_t>{502});
}

// A show animation takes the place of the show effect: with no animation
// to run, the object shows at once and starts.
TEST_F(ObjectShowing, AShowAnimationTakesThePlaceOfTheEffect) {
    TestDrawnObject* object = Add(view.instance, "object", {0, 0, 10, 10});
    SetTransitions(*object, "Test", "");
    object->record.showAnimation = VRSObjectCode(1, 30, 1);
    GiveAutoStartEvent(*object, 503);
    StartPage();
    EXPECT_EQ(player.startedCount, 0);
    EXPECT_TRUE(object->IsVisible());
    EXPECT_FALSE(object->IsShowRunning());
    Deliver(55);
    EXPECT_EQ(Started(), std::vector<int32_t>{503});
}

// A child visible at start is shown and started with its parent; the
// parent's activation after its effect does not start it again, and a
// child with an effect of its own shows only then.
TEST_F(ObjectShowing, ChildrenStartOnceWhenTheirParentsShowEnds) {
    TestDrawnObject* parent = Add(view.instance, "parent", {0, 0, 10, 10});
    TestDrawnObject* plain = Add(*parent, "plain", {1, 1, 3, 3});
    TestDrawnObject* withEffect = Add(*parent, "with effect", {5, 5, 7, 7});
    SetTransitions(*parent, "Test", "");
    SetTransitions(*withEffect, "Test", "");
    GiveAutoStartEvent(*plain, 503);
    StartPage();
    TestFX* parentEffect = player.last;
    EXPECT_TRUE(plain->IsVisible());
    EXPECT_FALSE(withEffect->IsVisible());
    Deliver(55);
    EXPECT_EQ(Started(), std::vector<int32_t>{503});

    parentEffect->End();
    view.Present();
    Deliver(55);
    Deliver(55);
    EXPECT_FALSE(parent->IsShowRunning());
    EXPECT_TRUE(withEffect->IsVisible());
    EXPECT_TRUE(withEffect->IsShowRunning());
    EXPECT_EQ(player.startedCount, 2);
    EXPECT_EQ(Started(), std::vector<int32_t>{503});
}

// On the printer's view objects show at once, and nothing starts or waits.
TEST_F(ObjectShowing, ThePrinterViewPostsNothing) {
    TestObjectView printer({.interactive = false});
    TestDrawnObject* object = Add(printer.instance, "object", {0, 0, 10, 10});
    SetTransitions(*object, "Test", "");
    object->record.autoHideDelay = 100;
    GiveAutoStartEvent(*object, 504);
    printer.Show();
    printer.instance.Start();
    EXPECT_TRUE(object->IsVisible());
    EXPECT_EQ(player.last, nullptr);
    EXPECT_EQ(player.GetEventQueue()->GetCount(), 0);
}

// To front: drawn last and hit first until its place is given back.
TEST_F(ObjectShowing, ToFrontAndBack) {
    TestDrawnObject* front = Add(view.instance, "front", {0, 0, 6, 6}, Red);
    Add(view.instance, "middle", {2, 2, 8, 8}, Blue);
    Add(view.instance, "back", {9, 0, 10, 1}, Blue);
    StartPage();
    view.Present();
    EXPECT_EQ(view.Pixel(3, 3), Blue);

    front->PostBringToFront();
    Deliver(55);
    EXPECT_EQ(view.instance.IndexOf(front), 2);
    front->BringToFront();
    EXPECT_EQ(view.instance.IndexOf(front), 2);
    view.Present();
    EXPECT_EQ(view.Pixel(3, 3), Red);

    front->PostRestoreZOrder();
    Deliver(55);
    EXPECT_EQ(view.instance.IndexOf(front), 0);
    front->RestoreZOrder();
    EXPECT_EQ(view.instance.IndexOf(front), 0);
    view.Present();
    EXPECT_EQ(view.Pixel(3, 3), Blue);
}

namespace {

// How an object goes from the page while it holds the mouse and the keys.
struct InputCase {
    const char* name;
    void (*leave)(TestObjectView& view, TestDrawnObject& holder, TestDrawnObject& other);
    bool released;
};

const InputCase inputCases[] = {
    {"Hidden", [](TestObjectView&, TestDrawnObject& holder, TestDrawnObject&) { holder.Hide(0); }, true},
    {"ItsParentHidden",
     [](TestObjectView&, TestDrawnObject& holder, TestDrawnObject&) {
         dynamic_cast<VRSGraphicalObject*>(holder.GetParent())->Hide(0);
     },
     true},
    {"PageLeft", [](TestObjectView& view, TestDrawnObject&, TestDrawnObject&) { view.instance.Deactivate(); }, true},
    {"AnotherHidden", [](TestObjectView&, TestDrawnObject&, TestDrawnObject& other) { other.Hide(0); }, false},
};

class ObjectInput : public ObjectShowing, public testing::WithParamInterface<InputCase> {};

} // namespace

TEST_P(ObjectInput, LetsGoOfCaptureAndFocus) {
    const InputCase& c = GetParam();
    TestDrawnObject* parent = Add(view.instance, "parent", {0, 0, 10, 10});
    TestDrawnObject* holder = Add(*parent, "holder", {0, 0, 5, 5});
    TestDrawnObject* other = Add(view.instance, "other", {5, 5, 10, 10});
    StartPage();
    view.SetCaptureObject(holder);
    view.SetFocusObject(holder);
    c.leave(view, *holder, *other);
    EXPECT_EQ(view.GetCaptureObject() == nullptr, c.released);
    EXPECT_EQ(view.GetFocusObject() == nullptr, c.released);
}

INSTANTIATE_TEST_SUITE_P(Table, ObjectInput, testing::ValuesIn(inputCases),
                         [](const testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });
