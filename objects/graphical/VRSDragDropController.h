#pragma once
#include <cstdint>

#include <windows.h>

#include "core/app/VRSUpdateTarget.h"
#include "foundation/VRSRect.h"

class VRSGraphicalObject;

// One object's drag with the left button. The object follows the pointer
// from where the drag began; let go over an object that accepts it, it stays
// there for good, and anywhere else it slides back, as an update target, in
// a straight line over its return time. Every drag is measured from the
// object's rect when the controller was made (its home), so a second drag
// ends where the first began.
class VRSDragDropController : public VRSUpdateTarget {
public:
    enum State : int32_t { Idle = 0, Dragging = 1, Dropped = 2, SlidingBack = 3 };

    // Idle, at the object's rect; the object owns the controller.
    VRSDragDropController(VRSGraphicalObject& object, uint16_t returnTime);

    // Dragging from the page point; the object is brought to the front of
    // its siblings at the next delivery of the queue.
    void StartDrag(int32_t x, int32_t y);
    // While dragging only: moving, the object follows the pointer; released,
    // the objects under the dragged one's parent are asked in turn whether
    // they accept it, and without a taker it slides back. The release gives
    // the object its place among its siblings back and lets go of the mouse
    // capture. True when the state afterwards is idle or dropped.
    bool DragTo(int32_t x, int32_t y, bool moving);
    // A drag or slide under way ends at once, at home and idle, with the
    // object's place among its siblings given back (a hidden object takes no
    // more input, so nothing else would end it).
    void EndDrag();
    // The slide back.
    void OnUpdate(uint32_t& due) override;

    State GetState() const { return state; }
    const VRSRect& GetHomeRect() const { return homeRect; }

private:
    // True when an object under the parent took the dragged one.
    bool DropOnATarget();

    State state = Idle;
    POINT startPoint{0, 0};
    VRSRect homeRect;
    VRSRect releaseRect;
    VRSGraphicalObject& object;
    uint16_t returnTime;
    uint32_t returnStart = 0;
};
