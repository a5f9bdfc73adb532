/*
 * Turns the mouse and key actions addressed to this object into triggers. ReceiveAction sorts them
 * to the virtual On handlers, which work through Down, Up, Leave and the Fire methods, and a
 * handler's answer tells whether the input stops here. pointerState carries the hold from one
 * action to the next; it is written after the matching trigger has fired, so code run by a Fire
 * method still sees the former state. A held button repeats through actions the object posts to
 * itself, and repeatId tells the steps of the current press from stale ones.
 */
#include "objects/controls/VRSHotSpot.h"

#include <memory>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSGraphicalObjectAction.h"
#include "core/behaviour/VRSKeyboardObjectAction.h"
#include "core/behaviour/VRSKeyboardTrigger.h"
#include "core/behaviour/VRSMouseTrigger.h"
#include "presentation/views/VRSRunView.h"

namespace {

// The trigger modifier bits of an input action's modifier word.
uint16_t TriggerModifiers(const VRSGraphicalObjectAction& action) {
    // Gesture 0 leaves just the modifier bits in the code, ready to be joined with a real gesture
    // by the Fire methods.
    return VRSMouseTrigger::MakeCode(VRSMouseTrigger::Gesture(0), action.GetModifiers());
}

} // namespace

// The step carries all that Repeat needs to fire again: the press it belongs to, its button, its
// modifiers and its point. The action code set here is what ReceiveAction routes it by.
VRSHotSpot::VRSHotspotAutoRepeatObjectAction::VRSHotspotAutoRepeatObjectAction(int32_t repeatId, bool rightButton,
                                                                               uint16_t modifiers, POINT point)
    : VRSObjectAction(MakeClassCode(0, 0), 0), repeatId(repeatId), rightButton(rightButton), modifiers(modifiers),
      point(point) {
    SetActionCode(VRSActionCode::AutoRepeat);
}

VRSHotSpot::VRSHotspotAutoRepeatObjectAction* VRSHotSpot::VRSHotspotAutoRepeatObjectAction::Clone() const {
    return new VRSHotspotAutoRepeatObjectAction(*this);
}

// The pointer and repeat members are left to their in-class values, so a copy made during a press
// doesn't take the press over.
VRSHotSpot::VRSHotSpot(const VRSHotSpot& other) : VRSGraphicalObject(other) {}

VRSHotSpot::~VRSHotSpot() = default;

// Presses, releases, moves and double clicks all ask this virtual, so an override changes the
// sensitive area for all of them together.
bool VRSHotSpot::HitTest(int32_t x, int32_t y) { return GetRect().Contains(x, y); }

bool VRSHotSpot::Consumes(uint8_t passFlag) {
    // With passThrough at 0xFF nothing is consumed; at 0xFE the downs bit is clear, so 0xFE & 0x01
    // is 0 and downs stop here while the rest goes on.
    return (GetProperties()->passThrough & passFlag) == 0;
}

// Actions

bool VRSHotSpot::ReceiveAction(VRSObjectAction& action, VRSActionContext& context) {
    if (action.GetReceiverCode() != GetCode())
        return false;
    if (action.GetActionCode() == VRSActionCode::AutoRepeat) {
        // An action with this code but of another class is swallowed without effect.
        if (const auto* step = dynamic_cast<const VRSHotspotAutoRepeatObjectAction*>(&action))
            Repeat(*step);
        return true;
    }
    if (const auto* mouse = dynamic_cast<const VRSGraphicalObjectAction*>(&action)) {
        // The range test relies on the mouse codes being adjacent. ReceiveMouse takes any code in
        // the range that it has no case for as a move.
        if (mouse->GetActionCode() >= VRSActionCode::LeftButtonDown &&
            mouse->GetActionCode() <= VRSActionCode::MouseMoved)
            return ReceiveMouse(*mouse);
        // The cursor is asked for again from the state alone, with no hit test and no trigger.
        // With the pointer outside nothing is asked for, yet the action still counts as handled.
        if (mouse->GetActionCode() == VRSActionCode::RefreshCursor) {
            if (pointerState == LeftHeld)
                RequestHeldCursor();
            else if (pointerState == Inside)
                RequestCursor();
            return true;
        }
    }
    if (const auto* key = dynamic_cast<const VRSKeyboardObjectAction*>(&action)) {
        // As with the mouse, a code in this range without a case of its own ends up in OnChar.
        if (key->GetActionCode() >= VRSActionCode::KeyDown && key->GetActionCode() <= VRSActionCode::Character)
            return ReceiveKey(*key);
    }
    return VRSGraphicalObject::ReceiveAction(action, context);
}

bool VRSHotSpot::ReceiveMouse(const VRSGraphicalObjectAction& action) {
    switch (action.GetActionCode()) {
    case VRSActionCode::LeftButtonDown:
        return OnLeftDown(action);
    case VRSActionCode::LeftButtonUp:
        return OnLeftUp(action);
    case VRSActionCode::LeftDoubleClick:
        return OnLeftDoubleClick(action);
    case VRSActionCode::RightButtonDown:
        return OnRightDown(action);
    case VRSActionCode::RightButtonUp:
        return OnRightUp(action);
    case VRSActionCode::RightDoubleClick:
        return OnRightDoubleClick(action);
    default:
        return OnMouseMove(action);
    }
}

bool VRSHotSpot::ReceiveKey(const VRSKeyboardObjectAction& action) {
    switch (action.GetActionCode()) {
    case VRSActionCode::KeyDown:
        return OnKeyDown(action);
    case VRSActionCode::KeyUp:
        return OnKeyUp(action);
    default:
        return OnChar(action);
    }
}

// Mouse handlers

bool VRSHotSpot::OnLeftDown(const VRSGraphicalObjectAction& action) {
    return Down(action, false);
}

bool VRSHotSpot::OnRightDown(const VRSGraphicalObjectAction& action) {
    return Down(action, true);
}

// The release of the held button drops a drag under way before the up
// itself is seen.
bool VRSHotSpot::OnLeftUp(const VRSGraphicalObjectAction& action) {
    // Must come before Up, which moves pointerState on from LeftHeld, so that this test would then
    // fail and the drag would stay open.
    if (IsVisible() && pointerState == LeftHeld && IsDragging())
        DragTo(action.GetX(), action.GetY(), false);
    return Up(action, false);
}

bool VRSHotSpot::OnRightUp(const VRSGraphicalObjectAction& action) {
    return Up(action, true);
}

// The last button pressed owns the hold. Left down, right down, right up, left up goes through
// LeftHeld, RightHeld and Inside; the final left up no longer finds LeftHeld and fires no up
// trigger.
bool VRSHotSpot::Down(const VRSGraphicalObjectAction& action, bool rightButton) {
    if (!IsVisible() || !HitTest(action.GetX(), action.GetY()))
        return false;
    const uint16_t modifiers = TriggerModifiers(action);
    if (rightButton)
        FireRightDown(modifiers);
    else
        FireLeftDown(modifiers);
    StartRepeat(rightButton, modifiers, action);
    pointerState = rightButton ? RightHeld : LeftHeld;
    return Consumes(VRSHotSpotProperties::PassDowns);
}

// An up trigger needs both its own button's hold and a release over the object. Released
// elsewhere, the press ends as a leave, which lets the user back out of a click.
bool VRSHotSpot::Up(const VRSGraphicalObjectAction& action, bool rightButton) {
    if (!IsVisible() || pointerState != (rightButton ? RightHeld : LeftHeld))
        return UpWithoutItsDown(action);
    const uint16_t modifiers = TriggerModifiers(action);
    if (!HitTest(action.GetX(), action.GetY()))
        return Leave(modifiers);
    if (rightButton)
        FireRightUp(modifiers);
    else
        FireLeftUp(modifiers);
    pointerState = Inside;
    return Consumes(VRSHotSpotProperties::PassUps);
}

bool VRSHotSpot::UpWithoutItsDown(const VRSGraphicalObjectAction& action) {
    // Outside means that no enter is open, so there is no leave to fire for it.
    if (!IsVisible() || pointerState == Outside)
        return false;
    if (HitTest(action.GetX(), action.GetY()))
        return Consumes(VRSHotSpotProperties::PassUps);
    return Leave(TriggerModifiers(action));
}

// A double click starts no hold and no repeat. When the state was Inside, the release after it
// goes through UpWithoutItsDown and fires no up trigger.
bool VRSHotSpot::OnLeftDoubleClick(const VRSGraphicalObjectAction& action) {
    if (!IsVisible())
        return false;
    if (HitTest(action.GetX(), action.GetY()))
        FireLeftDoubleClick(TriggerModifiers(action));
    return Consumes(VRSHotSpotProperties::PassLeftDoubleClicks);
}

bool VRSHotSpot::OnRightDoubleClick(const VRSGraphicalObjectAction& action) {
    if (!IsVisible())
        return false;
    if (HitTest(action.GetX(), action.GetY()))
        FireRightDoubleClick(TriggerModifiers(action));
    return Consumes(VRSHotSpotProperties::PassRightDoubleClicks);
}

// With the left button held the object drags, or begins a drag when it may.
// A drag still under way once the pointer counts as merely inside (a right
// click came between) is let go at the next move.
bool VRSHotSpot::OnMouseMove(const VRSGraphicalObjectAction& action) {
    if (!IsVisible())
        return false;
    const int32_t x = action.GetX(), y = action.GetY();
    // Asked before the hit test: a pointer that runs ahead of the dragged object must not count as
    // leaving it, which would end the hold.
    if (pointerState == LeftHeld && IsDragging()) {
        DragTo(x, y, true);
        return Consumes(VRSHotSpotProperties::PassMoves);
    }
    if (pointerState == Inside && IsDragging())
        DragTo(x, y, false);
    const bool hit = HitTest(x, y);
    // Enter fires once, on the way from Outside to Inside. A button pressed elsewhere and held
    // while the pointer comes in gives Inside too, not a hold.
    if (pointerState == Outside) {
        if (!hit)
            return false;
        FireEnter(TriggerModifiers(action));
        pointerState = Inside;
        return Consumes(VRSHotSpotProperties::PassMoves);
    }
    // Leaving ends a hold as well: if the pointer comes back with the button still down the state
    // is Inside, and the release fires no up trigger.
    if (!hit)
        return Leave(TriggerModifiers(action));
    // A drag begins at the first move of a held left button, not at the press, so a plain click
    // never starts one.
    if (pointerState == LeftHeld && IsDraggable())
        BeginDrag(x, y);
    return Consumes(VRSHotSpotProperties::PassMoves);
}

// Answers false whatever the pass-through flags say, since the input now belongs to what lies
// outside this object. FireLeave also ends the repeat.
bool VRSHotSpot::Leave(uint16_t modifiers) {
    FireLeave(modifiers);
    pointerState = Outside;
    return false;
}

// Key handlers: keys go on to every object of the page.

bool VRSHotSpot::OnKeyDown(const VRSKeyboardObjectAction& action) {
    if (IsVisible())
        FireKeyDown(action.GetKey());
    return false;
}

// FireKeyUp and FireChar are empty in the hot spot itself; they are hooks for derived classes, and
// VRSButton overrides the first.
bool VRSHotSpot::OnKeyUp(const VRSKeyboardObjectAction& action) {
    if (IsVisible())
        FireKeyUp(action.GetKey());
    return false;
}

bool VRSHotSpot::OnChar(const VRSKeyboardObjectAction& action) {
    if (IsVisible())
        FireChar(action.GetKey());
    return false;
}

// Triggers

void VRSHotSpot::FireLeftDown(uint16_t modifiers) {
    FireTrigger(VRSMouseTrigger(VRSMouseTrigger::LeftDown | modifiers));
    RequestHeldCursor();
}

void VRSHotSpot::FireLeftUp(uint16_t modifiers) {
    // Cleared before the trigger fires, so a step already posted is stale even while the trigger's
    // events run.
    repeatId = -1;
    FireTrigger(VRSMouseTrigger(VRSMouseTrigger::LeftUp | modifiers));
    RequestCursor();
}

void VRSHotSpot::FireLeftDoubleClick(uint16_t modifiers) {
    FireTrigger(VRSMouseTrigger(VRSMouseTrigger::LeftDoubleClick | modifiers));
}

void VRSHotSpot::FireRightDown(uint16_t modifiers) {
    FireTrigger(VRSMouseTrigger(VRSMouseTrigger::RightDown | modifiers));
    RequestHeldCursor();
}

void VRSHotSpot::FireRightUp(uint16_t modifiers) {
    repeatId = -1;
    FireTrigger(VRSMouseTrigger(VRSMouseTrigger::RightUp | modifiers));
    RequestCursor();
}

void VRSHotSpot::FireRightDoubleClick(uint16_t modifiers) {
    FireTrigger(VRSMouseTrigger(VRSMouseTrigger::RightDoubleClick | modifiers));
}

void VRSHotSpot::FireEnter(uint16_t modifiers) {
    FireTrigger(VRSMouseTrigger(VRSMouseTrigger::Enter | modifiers));
    RequestCursor();
}

void VRSHotSpot::FireLeave(uint16_t modifiers) {
    // Without this a step posted before the pointer left would still carry the current id.
    repeatId = -1;
    FireTrigger(VRSMouseTrigger(VRSMouseTrigger::Leave | modifiers));
}

void VRSHotSpot::FireKeyDown(uint16_t key) {
    FireTrigger(VRSKeyboardTrigger(key));
}

// Cursors

void VRSHotSpot::RequestCursor() {
    if (VRSRunView* view = GetRunView())
        view->RequestCursor(&GetProperties()->cursor);
}

void VRSHotSpot::RequestHeldCursor() {
    VRSRunView* view = GetRunView();
    if (!view)
        return;
    const VRSHotSpotProperties& record = *GetProperties();
    // An empty path means the record names no held cursor, and the ordinary one stays during the
    // press.
    view->RequestCursor(record.heldCursor.path.IsEmpty() ? &record.cursor : &record.heldCursor);
}

// Auto-repeat

void VRSHotSpot::StartRepeat(bool rightButton, uint16_t modifiers, const VRSGraphicalObjectAction& action) {
    if (!GetProperties()->autoRepeat)
        return;
    // Each press takes a new number: a step of press 0 that arrives during press 1 doesn't match
    // and dies out. The id must be set before PostRepeat, which puts it into the step.
    repeatId = repeatCounter++;
    PostRepeat(FirstRepeatDelay, rightButton, modifiers, {action.GetX(), action.GetY()});
}

void VRSHotSpot::PostRepeat(uint32_t delay, bool rightButton, uint16_t modifiers, POINT point) {
    // Addressed to the object's own code, so the step comes back through ReceiveAction.
    PostAction(std::make_unique<VRSHotspotAutoRepeatObjectAction>(repeatId, rightButton, modifiers, point), GetCode(),
               delay);
}

// A step of an older press, or one that comes after the button went up or
// the object was hidden, ends the repeat.
void VRSHotSpot::Repeat(const VRSHotspotAutoRepeatObjectAction& step) {
    const PointerState held = step.rightButton ? RightHeld : LeftHeld;
    // Each step posts only its successor, so returning here without posting is enough to end the
    // chain.
    if (step.repeatId != repeatId || repeatId == -1 || pointerState != held || !IsVisible())
        return;
    const auto gesture = step.rightButton ? VRSMouseTrigger::RightDown : VRSMouseTrigger::LeftDown;
    // Fired directly and not through FireLeftDown or FireRightDown, so neither the cursor request
    // nor an override in a derived class runs again at each step. The modifiers stay those of the
    // press, even if the keys have changed since.
    FireTrigger(VRSMouseTrigger(gesture | step.modifiers));
    PostRepeat(RepeatDelay, step.rightButton, step.modifiers, step.point);
}

// Letting go

void VRSHotSpot::Hide(int32_t depth) {
    VRSGraphicalObject::Hide(depth);
    // No leave trigger fires here. The state is reset before the refresh is asked for, so mouse
    // input that follows starts from Outside.
    StopPointer();
    if (VRSRunView* view = GetRunView())
        view->RequestMouseRefresh();
}

void VRSHotSpot::EndPageInstance(bool active) {
    StopPointer();
    VRSGraphicalObject::EndPageInstance(active);
}

// A hot spot that is gone repeats nothing and starts over outside; the base
// lets go of its capture and focus.
void VRSHotSpot::StopPointer() {
    // repeatCounter is kept: if press 3 was cut off here the next one gets 4, and a late step of
    // press 3 can't pass for it.
    repeatId = -1;
    pointerState = Outside;
}
