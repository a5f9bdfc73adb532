#include "presentation/views/VRSRunView.h"

#include <optional>

#include "core/app/VRSApp.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSActionContext.h"
#include "core/behaviour/VRSGraphicalObjectAction.h"
#include "core/behaviour/VRSKeyboardObjectAction.h"
#include "core/publication/VRSPageInstance.h"
#include "core/publication/VRSPublication.h"
#include "core/tree/VRSGraphicalObjectInterface.h"
#include "core/tree/VRSObject.h"

// Input dispatch to the page's objects.

namespace {

bool IsHeld(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

} // namespace

uint32_t VRSRunView::GetHeldModifiers() const {
    uint32_t bits = 0;
    if (IsHeld(VK_CONTROL))
        bits |= VRSGraphicalObjectAction::Ctrl;
    if (IsHeld(VK_MENU))
        bits |= VRSGraphicalObjectAction::Alt;
    if (IsHeld(VK_SHIFT))
        bits |= VRSGraphicalObjectAction::Shift;
    return bits;
}

POINT VRSRunView::PagePoint(LPARAM lParam) const {
    POINT point = {LOWORD(lParam), HIWORD(lParam)};
    PointClientToPage(point);
    return point;
}

bool VRSRunView::ClickToObjects(LPARAM lParam, int32_t code) {
    mousePoint = PagePoint(lParam);
    return MouseToObjects(code);
}

bool VRSRunView::OnLButtonDown(WPARAM, LPARAM lParam) {
    leftButtonHeld = true;
    if (window)
        SetFocus(window);
    return ClickToObjects(lParam, VRSActionCode::LeftButtonDown);
}

bool VRSRunView::OnLButtonUp(WPARAM, LPARAM lParam) {
    leftButtonHeld = false;
    return ClickToObjects(lParam, VRSActionCode::LeftButtonUp);
}

bool VRSRunView::OnLButtonDblClk(WPARAM, LPARAM lParam) {
    return ClickToObjects(lParam, VRSActionCode::LeftDoubleClick);
}

bool VRSRunView::OnRButtonDown(WPARAM, LPARAM lParam) {
    rightButtonHeld = true;
    return ClickToObjects(lParam, VRSActionCode::RightButtonDown);
}

bool VRSRunView::OnRButtonUp(WPARAM, LPARAM lParam) {
    rightButtonHeld = false;
    return ClickToObjects(lParam, VRSActionCode::RightButtonUp);
}

bool VRSRunView::OnRButtonDblClk(WPARAM, LPARAM lParam) {
    return ClickToObjects(lParam, VRSActionCode::RightDoubleClick);
}

bool VRSRunView::OnKeyDown(WPARAM wParam, LPARAM lParam) {
    noInput = false;
    keyHeld = true;
    heldKey = wParam;
    heldKeyData = lParam;
    return KeyToObjects(VRSActionCode::KeyDown, wParam, lParam);
}

bool VRSRunView::OnKeyUp(WPARAM wParam, LPARAM lParam) {
    keyHeld = false;
    return KeyToObjects(VRSActionCode::KeyUp, wParam, lParam);
}

bool VRSRunView::OnChar(WPARAM wParam, LPARAM lParam) {
    return KeyToObjects(VRSActionCode::Character, wParam, lParam);
}

bool VRSRunView::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const POINT point = PagePoint(lParam);
    if (point.x == mousePoint.x && point.y == mousePoint.y)
        return true;
    if (edgeScrollMode)
        EdgeScrollOnMove({LOWORD(lParam), HIWORD(lParam)});
    return HandleMouseMoveMessage(wParam, lParam);
}

// Each held flag is cleared before its release goes out, so an object that
// throws cannot leave a button held for ever.
bool VRSRunView::OnKillFocus(WPARAM, LPARAM) {
    if (leftButtonHeld) {
        leftButtonHeld = false;
        MouseToObjects(VRSActionCode::LeftButtonUp);
    }
    if (rightButtonHeld) {
        rightButtonHeld = false;
        MouseToObjects(VRSActionCode::RightButtonUp);
    }
    if (keyHeld) {
        keyHeld = false;
        KeyToObjects(VRSActionCode::KeyUp, heldKey, heldKeyData);
    }
    return false;
}

bool VRSRunView::OnEscape(WPARAM key) {
    VRSApp* app = VRSGetApp();
    return key == VK_ESCAPE && app && app->QuitIfPublicationAllows(&VRSPublication::EscapeQuits);
}

bool VRSRunView::HandleMouseMoveMessage(WPARAM, LPARAM lParam) {
    mousePoint = PagePoint(lParam);
    noInput = false;
    DeliverMousePoint();
    return true;
}

// The default cursor is asked for first; an object under the mouse asks for
// its own while it hears of the cursor refresh. Both actions carry the Alt
// key alone. A publication without a default cursor has the arrow: an empty
// request keeps the one before, which would leave the cursor of the last
// object under the mouse after the mouse left it.
void VRSRunView::DeliverMousePoint() {
    static const VRSExternalResourceIdentifier arrow("%7F00", VRSExternalResourceIdentifier::LocationAsIs);
    VRSApp* app = VRSGetApp();
    VRSPublication* publication = app ? app->GetPublication() : nullptr;
    const VRSExternalResourceIdentifier* standard = publication ? &publication->GetProperties()->cursor : nullptr;
    RequestCursor(standard && !standard->path.IsEmpty() ? standard : &arrow);
    cursorDirty = true;
    if (!pageInstance)
        return;
    const uint32_t modifiers = GetHeldModifiers() & VRSGraphicalObjectAction::Alt;
    const auto toVisible = [this, modifiers](int32_t code, bool frontToBack) {
        VRSGraphicalObjectAction action(VRSGraphicalObjectAction::ClassCode, 0, &pageRect);
        FillMouseAction(action, code, modifiers);
        OfferToObjects(action, frontToBack, false,
                       [](VRSObject&, VRSGraphicalObjectInterface& graphic) { return graphic.IsVisible(); });
    };
    toVisible(VRSActionCode::MouseMoved, true);
    toVisible(VRSActionCode::RefreshCursor, false);
    Update();
}

bool VRSRunView::MouseToObjects(int32_t code) {
    cursorDirty = true;
    if (!pageInstance)
        return false;
    VRSGraphicalObjectAction action(VRSGraphicalObjectAction::ClassCode, 0, &pageRect);
    FillMouseAction(action, code, GetHeldModifiers());
    if (captureObject)
        return Deliver(*captureObject, action);
    // Visible or not, every object under the point is offered the click.
    const POINT point = mousePoint;
    const bool consumed = OfferToObjects(action, true, true, [point](VRSObject&, VRSGraphicalObjectInterface& graphic) {
        return graphic.GetRect().Contains(point.x, point.y);
    });
    Update();
    return consumed;
}

bool VRSRunView::KeyToObjects(int32_t code, WPARAM wParam, LPARAM lParam) {
    if (code == VRSActionCode::KeyDown && OnEscape(wParam))
        return true;
    cursorDirty = true;
    if (!pageInstance)
        return false;
    VRSKeyboardObjectAction action;
    action.SetActionCode(code);
    action.SetViewCode(GetCode());
    action.SetPageCode(GetCurrentPageCode());
    action.SetKey(LOWORD(wParam));
    action.SetKeyData(static_cast<uint32_t>(lParam));
    // The object that has the focus as the key comes has had it, also when
    // it hands the focus on while it hears of the key; the one it hands the
    // focus to hears of the key in the walk.
    VRSObject* focus = focusObject;
    const std::optional<VRSObjectCode> focusCode = focus ? std::optional(focus->GetCode()) : std::nullopt;
    if (focus) {
        const bool consumed = Deliver(*focus, action);
        Update();
        if (consumed)
            return true;
        if (!pageInstance)
            return false;
    }
    const bool consumed =
        OfferToObjects(action, true, true, [&focusCode](VRSObject& object, VRSGraphicalObjectInterface&) {
            return !focusCode || object.GetCode() != *focusCode;
        });
    Update();
    return consumed;
}

void VRSRunView::FillMouseAction(VRSGraphicalObjectAction& action, int32_t code, uint32_t modifiers) const {
    action.SetActionCode(code);
    action.SetViewCode(GetCode());
    action.SetPageCode(GetCurrentPageCode());
    action.SetPoint(mousePoint.x, mousePoint.y);
    action.SetModifiers(modifiers);
}

// A walk stops when the page is left while an object handles the action: the
// objects still to come belong to a page no longer shown.
template <class Wanted>
bool VRSRunView::OfferToObjects(VRSObjectAction& action, bool frontToBack, bool untilConsumed, Wanted&& wanted) {
    VRSPageInstance* page = pageInstance;
    bool consumed = false;
    VRSGraphicalObjectInterface::VisitGraphicalObjects(
        *page, VRSGraphicalObjectInterface::Reach::WholeTree, frontToBack,
        [&](VRSRecursiveObjectContainer& node, VRSGraphicalObjectInterface& graphic) {
            auto* object = dynamic_cast<VRSObject*>(&node);
            if (!object)
                return false;
            if (pageInstance != page)
                return true;
            if (wanted(*object, graphic) && Deliver(*object, action))
                consumed = true;
            return consumed && untilConsumed;
        });
    return consumed;
}

bool VRSRunView::Deliver(VRSObject& object, VRSObjectAction& action) {
    VRSApp* app = VRSGetApp();
    if (!app)
        return false;
    action.SetReceiverCode(object.GetCode());
    VRSActionContext context(*app, this);
    return object.ReceiveAction(action, context);
}

void VRSRunView::NotifyLost(VRSObject& object, int32_t code) {
    VRSGraphicalObjectAction notice(VRSGraphicalObjectAction::ClassCode, 0, &pageRect);
    FillMouseAction(notice, code, GetHeldModifiers());
    Deliver(object, notice);
}

// The object is no longer the focus or capture object before it hears of it,
// so that it may set or release either again while it handles the notice.
void VRSRunView::SetFocusObject(VRSObject* object) {
    VRSObject* lost = focusObject;
    focusObject = nullptr;
    if (lost)
        NotifyLost(*lost, VRSActionCode::FocusLost);
    focusObject = object;
}

// The window holds the mouse while an object holds the capture (a drag), so
// that a release outside the window still reaches the object.
void VRSRunView::SetCaptureObject(VRSObject* object) {
    ReleaseCaptureObject(captureObject);
    captureObject = object;
    if (captureObject && window)
        SetCapture(window);
}

void VRSRunView::ReleaseCaptureObject(VRSObject* object) {
    if (!object || object != captureObject)
        return;
    captureObject = nullptr;
    if (window && !edgeScrolling && GetCapture() == window)
        ReleaseCapture();
    NotifyLost(*object, VRSActionCode::CaptureLost);
}
