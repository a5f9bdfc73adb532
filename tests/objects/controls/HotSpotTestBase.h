#pragma once
// A page of 40 x 30 shown in a window-less run view on a test player (one
// that can read resources from a publication file, once a test names one),
// with hot spots and buttons read from their stored records. The events of the
// records send their actions to one receiver, which keeps the codes it gets
// (see StoredTrigger); input goes through the view as the window's messages
// would bring it, with the modifier keys the test holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <windows.h>

#include "core/app/VRSTimer.h"
#include "core/behaviour/VRSActionContext.h"
#include "core/behaviour/VRSGraphicalObjectAction.h"
#include "objects/controls/VRSPlayerButton.h"
#include "objects/controls/VRSPlayerSimpleHotSpot.h"
#include "programs/VRSPlayerClasses.h"
#include "tests/support/HotSpotRecordWriter.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestObjectView.h"
#include "tests/support/TestPlayer.h"
#include "tests/support/TestPublication.h"
#include "tests/support/TestResources.h"

// The run view with modifier keys of the test's choosing.
class HeldKeysView : public TestObjectView {
public:
    using TestObjectView::TestObjectView;
    uint32_t held = 0; // VRSGraphicalObjectAction::Modifier bits
    // A window that the objects see as the view's, for what needs one (the
    // system caret); the view itself draws into no window.
    HWND objectWindow = nullptr;

    HWND__* GetWindow() const override { return objectWindow; }

protected:
    uint32_t GetHeldModifiers() const override { return held; }
};

class HotSpotTestBase : public ::testing::Test {
public:
    // What the view hands on, by the window message it stands for.
    enum Input { Move, LeftDown, LeftUp, LeftDouble, RightDown, RightUp, RightDouble, KeyDown, KeyUp };

    struct Step {
        Input input;
        int32_t x = 0, y = 0; // the key for key input
        uint32_t held = 0;
    };

protected:
    HotSpotTestBase() { RegisterPlayerClasses(); }

    // The object of that class read from its record, in front of the page's
    // other objects, placed at its design rect as a layout would place it.
    template <class Object>
    Object* Read(uint16_t classIndex, int32_t instance, const std::function<void(FolderWriter&)>& write) {
        PublicationWriter writer;
        write(writer.Slot(0).Object(1, classIndex, instance));
        TestPublication publication(writer);
        publication.Open(SlotKey(0));
        auto object = std::make_unique<Object>(MakeClassCode(1, classIndex), instance);
        object->Read(publication.File());
        object->SetRect(object->GetDesignRect());
        view.instance.InsertAfter(object.get(), nullptr);
        return object.release();
    }
    VRSPlayerSimpleHotSpot* AddHotSpot(const HotSpotFields& fields, int32_t instance = 1) {
        return Read<VRSPlayerSimpleHotSpot>(7, instance, [&](FolderWriter& f) { WriteHotSpotRecord(f, fields); });
    }
    VRSPlayerButton* AddButton(const ButtonFields& fields, int32_t instance = 1) {
        return Read<VRSPlayerButton>(2, instance, [&](FolderWriter& f) { WriteButtonRecord(f, fields); });
    }

    // Shows the page with the view taking input for it, and delivers what
    // its objects posted so far. The objects keep their places.
    void Show() {
        std::vector<std::pair<VRSGraphicalObject*, VRSRect>> places;
        VRSObject::ForEachObjectIn(view.instance, [&](VRSObject& object) {
            if (auto* graphical = dynamic_cast<VRSGraphicalObject*>(&object))
                places.emplace_back(graphical, graphical->GetRect());
        });
        view.SetPageInstance(&view.instance);
        for (auto& [object, rect] : places)
            object->SetRect(rect);
        view.Show();
        view.Update(); // the view's first word of the mouse, at (0, 0)
        Tick();
    }

    // Hands the object a mouse action at once, as the view would.
    bool Deliver(VRSObject& object, int32_t code, int32_t x, int32_t y) {
        VRSGraphicalObjectAction action(VRSGraphicalObjectAction::ClassCode, 0);
        action.SetActionCode(code);
        action.SetReceiverCode(object.GetCode());
        action.SetPoint(x, y);
        VRSActionContext context(player, &view);
        return object.ReceiveAction(action, context);
    }

    // Returns whether an object took the input.
    bool Send(const Step& step) {
        view.held = step.held;
        const LPARAM at = MAKELPARAM(step.x, step.y);
        switch (step.input) {
        case Move:
            return view.OnMouseMove(0, at);
        case LeftDown:
            return view.OnLButtonDown(0, at);
        case LeftUp:
            return view.OnLButtonUp(0, at);
        case LeftDouble:
            return view.OnLButtonDblClk(0, at);
        case RightDown:
            return view.OnRButtonDown(0, at);
        case RightUp:
            return view.OnRButtonUp(0, at);
        case RightDouble:
            return view.OnRButtonDblClk(0, at);
        case KeyDown:
            return view.OnKeyDown(WPARAM(step.x), 0);
        case KeyUp:
            return view.OnKeyUp(WPARAM(step.x), 0);
        }
        return false;
    }

    // Delivers what is due now; the events' actions reach the receiver.
    void Tick() { player.OnTimerTick(clock.Now()); }

    // Ticks every timer period up to the time.
    void RunUntil(uint32_t end) {
        while (clock.Now() < end) {
            clock.Advance(VRSTimer::Period);
            Tick();
        }
    }

    // An action code and the test clock's time when it arrived.
    struct Timed {
        int32_t code;
        int32_t time;
        bool operator==(const Timed&) const = default;
    };

    // The action codes the events sent since the last call.
    std::vector<int32_t> Fired() {
        Tick();
        std::vector<int32_t> codes = events.received;
        events.received.clear();
        return codes;
    }

    TestClock clock{0};
    TestResourcePlayer player;
    HeldKeysView view{{.page = {0, 0, 40, 30}}};
    const VRSObjectCode pageCode{0, 4, 7};
    TestReceiver events{VRSObjectCode(StoredTrigger::EventReceiver.category, StoredTrigger::EventReceiver.classIndex,
                                      StoredTrigger::EventReceiver.instance),
                        view.GetCode(), pageCode};
};
