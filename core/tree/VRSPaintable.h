#pragma once
#include "foundation/VRSRect.h"

class VRSDrawContext;

// What a view's page image asks of a page object that draws itself: where
// it draws, whether it hides what lies behind it, and the drawing. The
// graphical page objects implement it beside their object base, so that the
// layers below them can paint a page without knowing the kinds of objects.
class VRSPaintable {
public:
    VRSPaintable() = default;
    VRSPaintable(const VRSPaintable&) = delete;
    VRSPaintable& operator=(const VRSPaintable&) = delete;

    // The object's rect grown by its shadow margin, as last computed: all
    // that it may change when painted.
    virtual const VRSRect& GetDrawnBounds() const = 0;
    // False only when painting the object covers its drawn bounds opaquely.
    virtual bool IsTransparent() const = 0;
    // Draws the part of the object (and its descendants) inside the rect.
    virtual void Paint(const VRSRect& rect, VRSDrawContext& canvas) = 0;

protected:
    virtual ~VRSPaintable() = default;
};
