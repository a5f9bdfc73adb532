#pragma once
#include <cstdint>

#include "core/tree/VRSContainerCursor.h"
#include "foundation/VRSRect.h"

class VRSDrawContext;

// What the layers below the page objects ask of a graphical page object: its
// place on the page, whether it is shown, how it covers what lies behind it,
// its drawing, and its part in the passes that prepare a page before it is
// first drawn. The graphical page objects implement it beside their object
// base, so that views and pages reach them without knowing their kinds; the
// walks over the tree live here, the work on each object in the object.
class VRSGraphicalObjectInterface {
public:
    VRSGraphicalObjectInterface() = default;
    VRSGraphicalObjectInterface(const VRSGraphicalObjectInterface&) = delete;
    VRSGraphicalObjectInterface& operator=(const VRSGraphicalObjectInterface&) = delete;

    // The node as a graphical object, or null when it is none.
    static VRSGraphicalObjectInterface* Of(VRSRecursiveObjectContainer* node);

    // Calls visit(node, object, position) for every direct child of the
    // container that is a graphical object, in child order; the position
    // counts every child, graphical or not, as GetAt counts them. The walk
    // steps by position and holds none of the container's cursors while it
    // visits, so a visit may open walks of its own on the container.
    template <class Visit>
    static void ForEachGraphicalChild(VRSRecursiveObjectContainer& container, Visit&& visit);

    // How far a walk over a container's graphical objects reaches.
    enum class Reach { Children, WholeTree };
    // Calls visit(node, object) for every graphical object below the
    // container, in drawing order or in its reverse (front to back), until
    // visit answers true. A scoped walk: an exception leaves it with its
    // cursor given back.
    template <class Visit>
    static void VisitGraphicalObjects(VRSRecursiveObjectContainer& container, Reach reach, bool frontToBack,
                                      Visit&& visit);

    // The front-most direct child of the walk's container that covers the
    // whole rect opaquely, with the walk left on it; null when none does.
    // Painting can start there: what lies behind it is hidden.
    static VRSRecursiveObjectContainer* FindCover(VRSContainerCursor& walk, const VRSRect& rect);
    // Paints the container's direct graphical children over the rect, first
    // to last, from the one FindCover finds on. When none covers the rect,
    // the backdrop (if any) is drawn over it first and every child paints.
    using Backdrop = void (*)(VRSDrawContext& canvas, const VRSRect& rect);
    static void PaintChildren(VRSRecursiveObjectContainer& container, const VRSRect& rect, VRSDrawContext& canvas,
                              Backdrop backdrop = nullptr);

    // Before a page is first drawn: every graphical object below the
    // container computes its drawing flags, a parent before its children;
    // when one direct child has a transition or an animation, all of them
    // are marked as moving.
    static void ComputeFlagsTree(VRSRecursiveObjectContainer& container);
    // Then every direct graphical child rebuilds its surfaces (and those of
    // its own children).
    static void RebuildChildSurfaces(VRSRecursiveObjectContainer& container);

    // The object's rect on the page, in page coordinates (right and bottom
    // exclusive): where a click reaches it.
    virtual const VRSRect& GetRect() const = 0;
    // The rect grown by the shadow margin, as last computed: all that it may
    // change when painted.
    virtual const VRSRect& GetDrawnBounds() const = 0;
    virtual bool IsVisible() const = 0;
    // False only when painting the object covers its drawn bounds opaquely.
    virtual bool IsTransparent() const = 0;
    // Draws the part of the object (and its descendants) inside the rect.
    virtual void Paint(const VRSRect& rect, VRSDrawContext& canvas) = 0;

    // The steps of the passes on one object: the flag word back to
    // VRSObjectFlags::Reset and the transparency to none; the flags of the
    // object itself; flags added from outside (VRSObjectFlags); whether it
    // moves or has an effect on an interactive view; its surfaces made anew
    // for its view.
    virtual void ResetFlags() = 0;
    virtual void ComputeFlags() = 0;
    virtual void AddFlags(uint32_t flags) = 0;
    virtual bool HasTransitionOrAnimation() const = 0;
    virtual void RebuildSurfaces() = 0;

    // What a layout manager asks of an object it places: the rect of its
    // design; whether its height follows its content (and the content's
    // height at a width, -1 for none); whether it stretches on each axis;
    // the indexes of its four guides, which the manager keeps in the object
    // (-1 while it is not attached); and its new rect.
    struct Guides {
        int32_t left = -1;
        int32_t right = -1;
        int32_t top = -1;
        int32_t bottom = -1;
    };
    virtual VRSRect GetDesignRect() const = 0;
    virtual bool IsContentSized() const = 0;
    virtual int32_t GetContentHeight(int32_t width) = 0;
    virtual bool StretchesHorizontally() const = 0;
    virtual bool StretchesVertically() const = 0;
    virtual Guides& GetGuides() = 0;
    virtual void SetRect(const VRSRect& rect) = 0;

protected:
    virtual ~VRSGraphicalObjectInterface() = default;
};

template <class Visit>
void VRSGraphicalObjectInterface::ForEachGraphicalChild(VRSRecursiveObjectContainer& container, Visit&& visit) {
    for (int32_t position = 0; VRSRecursiveObjectContainer* node = container.GetAt(position); ++position)
        if (VRSGraphicalObjectInterface* object = Of(node))
            visit(*node, *object, position);
}

template <class Visit>
void VRSGraphicalObjectInterface::VisitGraphicalObjects(VRSRecursiveObjectContainer& container, Reach reach,
                                                        bool frontToBack, Visit&& visit) {
    const bool recursive = reach == Reach::WholeTree;
    VRSContainerCursor walk(&container);
    walk.Begin();
    const auto step = [&walk, recursive, frontToBack](bool first) {
        if (frontToBack)
            return first ? walk.Last(recursive) : walk.Prev(recursive);
        return first ? walk.First(recursive) : walk.Next(recursive);
    };
    for (VRSRecursiveObjectContainer* node = step(true); node; node = step(false)) {
        VRSGraphicalObjectInterface* object = Of(node);
        if (object && visit(*node, *object))
            return;
    }
}
