#pragma once
#include <cstdint>

#include <windows.h>

#include "foundation/VRSRect.h"

// The arithmetic of scrolling a page under its window, apart from the window:
// where a scroll-bar request or a wheel notch takes a bar, which way resting
// the mouse near an edge scrolls, and how far one edge-scroll step may go.
class VRSScrollRules {
public:
    // Edge scrolling: the zone along each client edge and the step of a tick.
    static constexpr int32_t EdgeZone = 20;
    static constexpr int32_t EdgeStep = 20;
    // One wheel notch (WHEEL_DELTA) scrolls this many pixels.
    static constexpr int32_t WheelStep = 20;

    // A bar's range, page and position, as GetScrollInfo gives them.
    struct Bar {
        int32_t maximum;
        int32_t page;
        int32_t position;
        // Line and page requests go no further than this, one short of the
        // thumb's own last position.
        int32_t Last() const { return maximum - page; }
        // A bar whose range fits in its page has nothing to scroll.
        bool Scrolls() const { return maximum >= page; }
    };

    // The position a scroll-bar request (the low word of WM_HSCROLL's and
    // WM_VSCROLL's wParam) takes the bar to; `thumb` is the high word, where
    // a dragged thumb is. Requests of no meaning here keep the position.
    static int32_t PositionFor(const Bar& bar, int32_t request, int32_t thumb);
    // The position after a wheel turn of `delta` (the signed high word of
    // WM_MOUSEWHEEL's wParam): 20 pixels a notch, up for a positive delta,
    // within 0 and Last; a turn of less than a sixth of a notch does nothing.
    static int32_t WheelPosition(const Bar& bar, int16_t delta);

    // Which way the page scrolls by the edges, -1, 0 or 1 on each axis, for
    // the mouse at `point` coming from `last` (client coordinates). An axis
    // scrolls only where the page is not centred (its offset 0 or below) and
    // the point is in that edge's zone, moving toward the edge unless edge
    // scrolling runs already.
    static POINT EdgeDirection(POINT point, POINT last, const VRSRect& client, POINT offset, bool running);
    // The part of a step `step` (the offset goes down by it) that keeps the
    // page's offset on one axis between client - page extent and 0.
    static int32_t LimitEdgeStep(int32_t step, int32_t offset, int32_t pageStart, int32_t pageEnd, int32_t client);
};
