#include "core/tree/VRSGraphicalObjectInterface.h"

#include "core/tree/VRSObjectFlags.h"

VRSGraphicalObjectInterface* VRSGraphicalObjectInterface::Of(VRSRecursiveObjectContainer* node) {
    return dynamic_cast<VRSGraphicalObjectInterface*>(node);
}

// A child's flags land on its parent while it computes them, so the parent
// computes first; a child is asked whether it moves once its whole subtree
// has been computed.
void VRSGraphicalObjectInterface::ComputeFlagsTree(VRSRecursiveObjectContainer& container) {
    bool siblingMoves = false;
    ForEachGraphicalChild(container, [&siblingMoves](VRSRecursiveObjectContainer& node,
                                                     VRSGraphicalObjectInterface& object, int32_t) {
        object.ResetFlags();
        object.ComputeFlags();
        ComputeFlagsTree(node);
        if (object.HasTransitionOrAnimation())
            siblingMoves = true;
    });
    if (siblingMoves)
        ForEachGraphicalChild(container,
                              [](VRSRecursiveObjectContainer&, VRSGraphicalObjectInterface& object, int32_t) {
                                  object.AddFlags(VRSObjectFlags::Moves);
                              });
}

void VRSGraphicalObjectInterface::RebuildChildSurfaces(VRSRecursiveObjectContainer& container) {
    ForEachGraphicalChild(container, [](VRSRecursiveObjectContainer&, VRSGraphicalObjectInterface& object, int32_t) {
        object.RebuildSurfaces();
    });
}

VRSRecursiveObjectContainer* VRSGraphicalObjectInterface::FindCover(VRSContainerCursor& walk, const VRSRect& rect) {
    for (VRSRecursiveObjectContainer* node = walk.Last(false); node; node = walk.Prev(false)) {
        const VRSGraphicalObjectInterface* object = Of(node);
        if (!object || object->IsTransparent())
            continue;
        const VRSRect& bounds = object->GetDrawnBounds();
        if (bounds.left <= rect.left && bounds.top <= rect.top && rect.right <= bounds.right &&
            rect.bottom <= bounds.bottom)
            return node;
    }
    return nullptr;
}

void VRSGraphicalObjectInterface::PaintChildren(VRSRecursiveObjectContainer& container, const VRSRect& rect,
                                                VRSDrawContext& canvas, Backdrop backdrop) {
    VRSContainerCursor walk(&container);
    walk.Begin();
    VRSRecursiveObjectContainer* child = FindCover(walk, rect);
    if (!child) {
        if (backdrop)
            backdrop(canvas, rect);
        child = walk.First(false);
    }
    for (; child; child = walk.Next(false)) {
        if (VRSGraphicalObjectInterface* object = Of(child))
            object->Paint(rect, canvas);
    }
}
