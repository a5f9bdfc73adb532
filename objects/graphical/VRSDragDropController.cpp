/*
 * Moves an object with the pointer and settles what follows its release, as a small state machine.
 * StartDrag has to come first, since DragTo moves nothing in the other states; the release then
 * leads to Dropped or SlidingBack. OnUpdate carries the slide on until it ends in Idle, and
 * EndDrag can cut short a drag or a slide.
 */
#include "objects/graphical/VRSDragDropController.h"

#include "core/app/VRSClock.h"
#include "core/app/VRSUpdateController.h"
#include "core/tree/VRSGraphicalObjectInterface.h"
#include "objects/graphical/VRSGraphicalObject.h"

namespace {

// The part of the way from `from` to `to` that `elapsed` of `total` covers;
// in 64 bits, as a page-wide distance times a long return time leaves 32.
int32_t PartOfTheWay(int32_t from, int32_t to, uint32_t elapsed, uint32_t total) {
    // Signed, so it works in both directions: from 300 to 100, after 250 of 1000, it gives -50.
    // The total must not be 0.
    return int32_t(int64_t(to - from) * int64_t(elapsed) / int64_t(total));
}

} // namespace

VRSDragDropController::VRSDragDropController(VRSGraphicalObject& object, uint16_t returnTime)
    : homeRect(object.GetRect()), object(object), returnTime(returnTime) {}

void VRSDragDropController::StartDrag(int32_t x, int32_t y) {
    startPoint = {x, y};
    state = Dragging;
    object.PostBringToFront();
}

bool VRSDragDropController::DragTo(int32_t x, int32_t y, bool moving) {
    if (state == Dragging) {
        if (moving) {
            VRSRect moved;
            // Offset from the home rect, not the current one, so moves do not add up: with home
            // left 50 and a start at 200, a pointer at 230 puts left at 80.
            object.SetRect(homeRect.Offset(moved, x - startPoint.x, y - startPoint.y));
        } else {
            if (DropOnATarget()) {
                state = Dropped;
            } else {
                state = SlidingBack;
                // Start time and release rect are stored before scheduling, as OnUpdate computes
                // each step from them.
                returnStart = VRSClock::Read();
                releaseRect = object.GetRect();
                Schedule(0);
            }
            object.PostRestoreZOrder();
            object.ReleaseCapture();
        }
    }
    return state == Idle || state == Dropped;
}

// The parent's whole subtree in pre-order, the dragged object among it.
bool VRSDragDropController::DropOnATarget() {
    VRSRecursiveObjectContainer* parent = object.GetParent();
    if (!parent)
        return false;
    bool taken = false;
    VRSGraphicalObjectInterface::VisitGraphicalObjects(
        *parent, VRSGraphicalObjectInterface::Reach::WholeTree, false,
        [this, &taken](VRSRecursiveObjectContainer& node, VRSGraphicalObjectInterface&) {
            auto* candidate = dynamic_cast<VRSGraphicalObject*>(&node);
            // Overwritten at each node, so the result relies on the visit ending at the first true
            // returned.
            taken = candidate && candidate->AcceptsDrop(object);
            return taken;
        });
    return taken;
}

void VRSDragDropController::EndDrag() {
    if (state != Dragging && state != SlidingBack)
        return;
    state = Idle;
    object.SetRect(homeRect);
    object.PostRestoreZOrder();
}

void VRSDragDropController::OnUpdate(uint32_t& due) {
    due = VRSUpdateController::NotDue;
    if (state != SlidingBack)
        return;
    // Unsigned subtraction stays right across a wrap of the counter: from 0xFFFFFF00 to 0x100 is
    // 512.
    const uint32_t elapsed = VRSClock::Read() - returnStart;
    // A return time of 0 ends here at once, which keeps the division below from a zero total.
    if (elapsed >= returnTime) {
        object.SetRect(homeRect);
        state = Idle;
        return;
    }
    const int32_t e = PartOfTheWay(releaseRect.left, homeRect.left, elapsed, returnTime);
    const int32_t f = PartOfTheWay(releaseRect.top, homeRect.top, elapsed, returnTime);
    VRSRect step;
    object.SetRect(releaseRect.Offset(step, e, f));
    due = VRSUpdateController::DueNow;
}
