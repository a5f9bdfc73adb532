#pragma once
#include "core/tree/VRSRecursiveObjectContainer.h"

// A scoped walk over a node of the object tree: Begin opens a walk on the
// node, End closes it, and the destructor closes a walk still open, so a walk
// left by an exception gives its cursor back. A cursor over no node, or one
// whose Begin found every cursor of the node taken, yields nothing.
//
//   VRSContainerCursor walk(node);
//   walk.Begin();
//   for (auto* child = walk.First(true); child; child = walk.Next(true)) ...
class VRSContainerCursor {
public:
    explicit VRSContainerCursor(VRSRecursiveObjectContainer* container) : container(container) {}
    ~VRSContainerCursor();
    VRSContainerCursor(const VRSContainerCursor&) = delete;
    VRSContainerCursor& operator=(const VRSContainerCursor&) = delete;

    // Opens the walk; false when there is no node or no free cursor.
    bool Begin();
    void End();
    bool IsBegun() const { return begun; }
    // The node's cursor index of this walk; -1 until begun.
    int GetIndex() const { return index; }

    // The steps of the node's walk on this cursor; null when not begun.
    VRSRecursiveObjectContainer* First(bool recursive);
    VRSRecursiveObjectContainer* Next(bool recursive);
    VRSRecursiveObjectContainer* Last(bool recursive);
    VRSRecursiveObjectContainer* Prev(bool recursive);

private:
    bool begun = false;
    int index = -1;
    VRSRecursiveObjectContainer* container;
};

// Calls visit(node, child) for every direct child of the container that is a
// Child, in child order, where child is the node seen as a Child.
template <class Child, class Visit>
void VRSForEachChildOfKind(VRSRecursiveObjectContainer& container, Visit&& visit) {
    VRSContainerCursor walk(&container);
    walk.Begin();
    for (VRSRecursiveObjectContainer* node = walk.First(false); node; node = walk.Next(false)) {
        if (auto* child = dynamic_cast<Child*>(node))
            visit(*node, *child);
    }
}
