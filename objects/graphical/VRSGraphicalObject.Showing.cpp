/*
 * Shows, hides and reorders a graphical object, runs its effects and animations, and answers the
 * actions posted to it. A show passes through ShowWithTransition and ends in Activate, which fires
 * the start trigger and brings in the children; a hide passes through HideWithTransition and ends
 * in Hide. In between, showRunning and hidePending tell which of the two is under way, while
 * activationPosted and activated keep one show from being ended twice. The end of an effect is
 * noticed while painting, so it is posted as an action instead of being carried out there.
 */
#include <memory>
#include <utility>

#include "core/app/VRSApp.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSAutoStartTrigger.h"
#include "core/behaviour/VRSObjectAction.h"
#include "core/layout/VRSGraphicalObjectContainerManager.h"
#include "core/publication/VRSPageInstance.h"
#include "objects/motion/VRSAnimationController.h"
#include "objects/graphical/VRSBitmapGraphicalObjectSurface.h"
#include "objects/graphical/VRSDragDropController.h"
#include "objects/pictures/VRSFrame.h"
#include "objects/graphical/VRSGraphicalObject.h"
#include "presentation/effects/VRSFX.h"
#include "presentation/effects/VRSFXManager.h"
#include "presentation/views/VRSRunView.h"

bool VRSGraphicalObject::ReceiveAction(VRSObjectAction& action, VRSActionContext& context) {
    if (action.GetReceiverCode() != GetCode())
        return false;
    switch (action.GetActionCode()) {
    // A show that finds the object visible does nothing but still counts as handled, so a delayed
    // show may arrive late without harm.
    case VRSActionCode::Show:
        if (!visible)
            ShowWithTransition(false);
        return true;
    // A hide that arrives while the show is still running is dropped, not put off until the show
    // ends.
    case VRSActionCode::Hide:
        if (visible && !showRunning)
            HideWithTransition();
        return true;
    // Posted by PostEndOfEffect once the hide transition has run, so this must not start the
    // transition again.
    case VRSActionCode::HideNow:
        if (visible)
            Hide(0);
        return true;
    case VRSActionCode::BringToFront:
        BringToFront();
        return true;
    case VRSActionCode::RestoreOrder:
        RestoreZOrder();
        return true;
    case VRSActionCode::Activate:
        // Only the show that posted it ends here: a hide since, or an
        // activation already run, leaves nothing to end.
        if (visible && showRunning)
            Activate();
        return true;
    default:
        return VRSObject::ReceiveAction(action, context);
    }
}

// Brings in what BeginPageInstance held back: an object under a visible parent that starts hidden
// because of its own show effect, show animation or auto-show delay.
void VRSGraphicalObject::PageShown() {
    if (IsInteractive() && active && !visible)
        ShowOrPostAutoShow(*this);
    // An object shown just now, or as the child of one, was activated by its
    // show; its automatic start must not fire twice.
    if (visible && IsInteractive() && !showRunning && !activated) {
        activated = true;
        PostAutoHide();
        StartAnimation(Record().pageShownAnimation);
        FireTrigger(VRSAutoStartTrigger());
    }
    VRSObject::PageShown();
}

// A depth above 0 marks a show passed down from a parent; ShowWithTransition then decides whether
// the object may appear yet.
void VRSGraphicalObject::Show(int32_t depth) {
    if (visible)
        return;
    if (depth > 0) {
        ShowWithTransition(true);
        return;
    }
    // Set before the surfaces are built, because RebuildSurfaces returns at once for a hidden
    // object.
    visible = true;
    RebuildSurfaces();
    VRSObject::Show(0);
}

void VRSGraphicalObject::Hide(int32_t depth) {
    // Must come first: once ReleaseSurfaces has run, the object has no surface left on which to
    // mark its old area.
    Invalidate();
    VRSObject::Hide(depth);
    if (!visible)
        return;
    visible = false;
    // Clearing showRunning also disarms an Activate action still on its way, since ReceiveAction
    // ignores it without that flag.
    hidePending = showRunning = activationPosted = activated = false;
    LetGoOfInput();
    ReleaseSurfaces();
    // Without the capture no release would end a drag; shown again, the
    // object would otherwise drop or slide back at a mere move over it.
    if (dragController)
        dragController->EndDrag();
}

void VRSGraphicalObject::ShowWithTransition(bool asChild) {
    if (!GetView())
        return;
    if (!visible && !IsInteractive()) {
        Show(0);
    } else if (!visible) {
        const VRSGraphicalObjectProperties& record = Record();
        // The rect has to be settled before Show builds bitmaps from it.
        PlaceInParent();
        // A child appears together with its parent only if nothing of its own brings it in.
        // Otherwise it stays hidden here, and the parent's Activate shows it later with its
        // effect.
        const bool showsAtStart = record.visibleAtStart && record.showTransition.IsNone() &&
                                  IsZero(record.showAnimation);
        if (!asChild || showsAtStart) {
            Show(0);
            // A show animation takes the place of the show effect. The show
            // runs before the first step, which may end it at once.
            if (IsZero(record.showAnimation)) {
                // A blocking effect has finished when the call returns, and StartEffect returns
                // false if nothing could start. Either way showRunning stays false and the object
                // is activated below without waiting.
                if (!RunBlockingEffect(record.showTransition, false))
                    showRunning = StartEffect(record.showTransition, false);
            } else if (VRSAnimationController* controller = FindAnimation(record.showAnimation)) {
                showRunning = true;
                controller->Start();
            }
        }
    }
    // Also reached by an object that was visible already, such as a child shown with its parent;
    // this is how Activate of the parent activates it.
    if (!showRunning && visible)
        Activate();
}

// A blocking hide takes the object off the page first; the effect then
// runs over where it was.
void VRSGraphicalObject::HideWithTransition() {
    if (visible && IsInteractive()) {
        const VRSGraphicalObjectProperties& record = Record();
        // Stopped so that it does not go on moving the object during the hide.
        if (VRSAnimationController* pageShown = FindAnimation(record.pageShownAnimation))
            pageShown->Stop();
        if (RunBlockingEffect(record.hideTransition, true))
            return;
        // The hide effect wins over the hide animation here, the reverse of the show, where the
        // animation wins. If neither can start, hidePending stays false and the object is hidden
        // at once.
        if (!record.hideTransition.IsNone()) {
            hidePending = StartEffect(record.hideTransition, true);
        } else if (VRSAnimationController* controller = FindAnimation(record.hideAnimation)) {
            // Pending before the first step, which may end the hide at once.
            hidePending = true;
            controller->Start();
        }
    }
    if (!hidePending)
        Hide(0);
}

// Ends a show. The activated flag lets the trigger fire once for each show, as Hide clears it
// again; outside an interactive view nothing is fired or started.
void VRSGraphicalObject::Activate() {
    showRunning = false;
    activationPosted = false;
    if (!IsInteractive() || activated)
        return;
    activated = true;
    FireTrigger(VRSAutoStartTrigger());
    ForEachGraphicalChild(*this, [this](VRSGraphicalObject& child) { ShowOrPostAutoShow(child); });
    StartAnimation(Record().pageShownAnimation);
    PostAutoHide();
}

// Being visible at start wins over the delay. A delay of -1 means no automatic show, while 0 still
// posts one.
void VRSGraphicalObject::ShowOrPostAutoShow(VRSGraphicalObject& object) {
    const VRSGraphicalObjectProperties& record = object.Record();
    if (record.visibleAtStart)
        object.ShowWithTransition(false);
    else if (record.autoShowDelay != -1)
        Post(object.GetCode(), VRSActionCode::Show, uint32_t(record.autoShowDelay));
}

// Called on activation, so the delay runs from the end of the show and not from its start.
void VRSGraphicalObject::PostAutoHide() const {
    const int32_t delay = Record().autoHideDelay;
    if (delay != -1)
        Post(GetCode(), VRSActionCode::Hide, uint32_t(delay));
}

// Called from PaintOwnSurface, hence the posting: hiding here would free the very bitmaps being
// painted.
void VRSGraphicalObject::PostEndOfEffect() {
    const bool ended = (!effect || effect->IsDone()) && !animation;
    if (hidePending && ended) {
        Post(GetCode(), VRSActionCode::HideNow, 0);
        // Leaves the finished effect in place, so that paints before HideNow arrives still go
        // through it and do not bring the whole object back.
        return;
    }
    if (showRunning && ended)
        PostActivation();
    if (effect && effect->IsDone())
        effect.reset();
}

std::unique_ptr<VRSFX> VRSGraphicalObject::BlockingEffect(const VRSFXParams& transition) {
    VRSRunView* view = GetRunView();
    if (!Record().blockingTransitions || transition.IsNone() || !view)
        return nullptr;
    return view->CreateFX(transition);
}

// Returns false if the transition is not a blocking one, which sends the caller on to StartEffect
// or straight to the end of the show or hide.
bool VRSGraphicalObject::RunBlockingEffect(const VRSFXParams& transition, bool hideFirst) {
    effect.reset();
    std::unique_ptr<VRSFX> blocking = BlockingEffect(transition);
    if (!blocking)
        return false;
    if (hideFirst)
        Hide(0);
    GetRunView()->RunFX(*blocking, drawnBounds, false, false);
    return true;
}

// Each paint of a finished show may ask for this; the flag lets one action through until Activate
// or Hide clears it.
void VRSGraphicalObject::PostActivation() {
    if (activationPosted)
        return;
    activationPosted = true;
    Post(GetCode(), VRSActionCode::Activate, 0);
}

// The show's end is posted here as well as in Paint: an object drawn
// straight into its parent's surface is painted without looking for it.
void VRSGraphicalObject::AnimationEnded(VRSAnimationController* controller) {
    if (!controller || controller != animation)
        return;
    // Forgotten before the effect is checked: if the effect still runs, a later PostEndOfEffect
    // finds no animation and can end the show or hide.
    animation = nullptr;
    if (effect && !effect->IsDone())
        return;
    if (hidePending)
        Hide(0);
    else if (showRunning)
        PostActivation();
}

VRSAnimationController* VRSGraphicalObject::FindAnimation(const VRSObjectCode& code) {
    if (IsZero(code))
        return nullptr;
    return dynamic_cast<VRSAnimationController*>(FindChild(code.GetClassCode(), code.instance, false));
}

void VRSGraphicalObject::StartAnimation(const VRSObjectCode& code) {
    if (VRSAnimationController* controller = FindAnimation(code))
        controller->Start();
}

void VRSGraphicalObject::DeleteEffect() {
    effect.reset();
}

// Needs a bitmap of the object's own, so a show has to build the surfaces first. An object drawing
// into its parent's surface gets false and appears or vanishes without the effect.
bool VRSGraphicalObject::StartEffect(const VRSFXParams& transition, bool reverse,
                                     VRSBitmapObjectSurface* oldImage) {
    effect.reset();
    VRSApp* app = VRSGetApp();
    VRSFXManager* manager = app ? app->GetFXManager() : nullptr;
    VRSBitmapGraphicalObjectSurface* shown = HasOwnSurface() ? ShownSurface() : nullptr;
    if (transition.IsNone() || !manager || !shown)
        return false;
    effect = manager->CreateEffect(transition, shown, oldImage, shown->GetParent());
    if (!effect)
        return false;
    effect->Start(reverse);
    return true;
}

// By the layout of a page instance or of a frame; other parents lay out
// their children as they are given their own rects.
void VRSGraphicalObject::PlaceInParent() {
    VRSGraphicalObjectContainerManager* layout = nullptr;
    if (auto* instance = dynamic_cast<VRSPageInstance*>(GetParent()))
        layout = instance->GetLayoutManager();
    else if (auto* frame = dynamic_cast<VRSFrame*>(GetParent()))
        layout = &frame->GetContainerManager();
    if (layout)
        layout->PlaceChild(*this);
}

// A savedIndex of -1 means the object is in its usual place. Raised from index 2, it keeps 2; a
// second call returns early, so the 2 is not overwritten and RestoreZOrder can go back to it.
void VRSGraphicalObject::BringToFront() {
    VRSRecursiveObjectContainer* parent = GetParent();
    if (savedIndex != -1 || !parent)
        return;
    savedIndex = parent->MoveTo(this, -1);
    Invalidate();
}

void VRSGraphicalObject::RestoreZOrder() {
    VRSRecursiveObjectContainer* parent = GetParent();
    if (savedIndex == -1 || !parent)
        return;
    parent->MoveTo(this, savedIndex);
    Invalidate();
    savedIndex = -1;
}

void VRSGraphicalObject::PostBringToFront() {
    Post(GetCode(), VRSActionCode::BringToFront, 0);
}

void VRSGraphicalObject::PostRestoreZOrder() {
    Post(GetCode(), VRSActionCode::RestoreOrder, 0);
}

void VRSGraphicalObject::Post(const VRSObjectCode& receiver, int32_t actionCode, uint32_t delay) const {
    auto action = std::make_unique<VRSObjectAction>();
    action->SetActionCode(actionCode);
    PostAction(std::move(action), receiver, delay);
}

// Stamps the action with this object's view and page before queuing it. Without an application the
// action is simply freed here; otherwise release gives up ownership to the application.
void VRSGraphicalObject::PostAction(std::unique_ptr<VRSObjectAction> action, const VRSObjectCode& receiver,
                                    uint32_t delay) const {
    VRSApp* app = VRSGetApp();
    if (!app)
        return;
    action->SetReceiverCode(receiver);
    action->SetViewCode(GetViewCode());
    action->SetPageCode(GetPageCode());
    app->PostAction(delay, action.release(), nullptr);
}

// Input

VRSRunView* VRSGraphicalObject::GetRunView() const {
    return dynamic_cast<VRSRunView*>(GetView());
}

void VRSGraphicalObject::ReleaseCapture() {
    if (VRSRunView* view = GetRunView())
        view->ReleaseCaptureObject(this);
}

void VRSGraphicalObject::LetGoOfInput() {
    VRSRunView* view = GetRunView();
    if (!view)
        return;
    ReleaseCapture();
    // The focus is cleared only when this object holds it, so hiding one object does not take the
    // focus from another.
    if (view->GetFocusObject() == this)
        view->SetFocusObject(nullptr);
}
