/*
 * Ties an object to its drag controller and decides which drops it takes. BeginDrag makes the
 * controller on first use and keeps it, so its state outlives the single drag and answers
 * IsDragging and IsDraggable. At a release the controller calls AcceptsDrop on possible targets,
 * and the one that agrees fires its drop trigger.
 */
#include <algorithm>
#include <memory>

#include "core/behaviour/VRSDropTrigger.h"
#include "objects/graphical/VRSDragDropController.h"
#include "objects/graphical/VRSGraphicalObject.h"
#include "presentation/views/VRSRunView.h"

void VRSGraphicalObject::BeginDrag(int32_t x, int32_t y) {
    if (!dragController)
        dragController = std::make_unique<VRSDragDropController>(*this, Record().returnTime);
    if (VRSRunView* view = GetRunView())
        view->SetCaptureObject(this);
    dragController->StartDrag(x, y);
}

void VRSGraphicalObject::DragTo(int32_t x, int32_t y, bool moving) {
    if (dragController)
        dragController->DragTo(x, y, moving);
}

bool VRSGraphicalObject::IsDragging() const {
    if (!dragController)
        return false;
    const VRSDragDropController::State state = dragController->GetState();
    return state == VRSDragDropController::Dragging || state == VRSDragDropController::SlidingBack;
}

bool VRSGraphicalObject::IsDraggable() const {
    const bool dropped = dragController && dragController->GetState() == VRSDragDropController::Dropped;
    return !dropped && Record().draggable;
}

bool VRSGraphicalObject::ListAdmits(const std::vector<VRSObjectCode>& list, const VRSObjectCode& code) {
    if (list.empty())
        return true;
    // The first zero code ends the list: A, zero, B admits only A. A list that starts with zero
    // thus admits no code, while an empty one admits all.
    const auto end = std::find_if(list.begin(), list.end(), IsZero);
    return std::find(list.begin(), end, code) != end;
}

bool VRSGraphicalObject::AcceptsDrop(VRSGraphicalObject& dropped) {
    const VRSRect& inner = dropped.GetRect();
    // Right and bottom lie one past the last pixel, hence the -1; an object exactly as large as
    // the target still fits.
    const bool inside = rect.Contains(inner.left, inner.top) && rect.Contains(inner.right - 1, inner.bottom - 1);
    if (!visible || !inside || !ListAdmits(dropped.Record().allowedTargets, GetCode()))
        return false;
    if (!Record().acceptsDrops || !ListAdmits(Record().acceptedObjects, dropped.GetCode()))
        return false;
    // Accepting has an effect: the trigger fires before the answer returns, so this cannot serve
    // as a mere query.
    Dropped(dropped);
    return true;
}

void VRSGraphicalObject::Dropped(VRSGraphicalObject& dropped) {
    FireTrigger(VRSDropTrigger(dropped.GetCode()));
}
