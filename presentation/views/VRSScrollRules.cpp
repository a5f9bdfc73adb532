/*
 * Turns scroll-bar requests, wheel turns and mouse positions near an edge into numbers, without
 * touching a window or keeping state. Bar rules return a new absolute position. Edge scrolling
 * takes two steps: a direction per axis, then a step trimmed to the page's limits.
 */
#include "presentation/views/VRSScrollRules.h"

#include <algorithm>

namespace {

// -1 toward the low edge, 1 toward the high one, 0 outside both zones; the
// high edge wins where the zones overlap (a client narrower than two zones).
int32_t EdgeOnAxis(int32_t at, int32_t last, int32_t extent, bool running) {
    int32_t direction = 0;
    if (at > extent - VRSScrollRules::EdgeZone && (at > last || running))
        direction = 1;
    // Tested second, so it replaces a 1 set above: while running, extent 30 and point 15 give -1.
    if (at < VRSScrollRules::EdgeZone && (at < last || running))
        direction = -1;
    return direction;
}

} // namespace

int32_t VRSScrollRules::PositionFor(const Bar& bar, int32_t request, int32_t thumb) {
    switch (request) {
    case SB_LINEUP:
        return bar.position > 0 ? bar.position - 1 : bar.position;
    case SB_LINEDOWN:
        // A dragged thumb is not clamped to Last, so a position already beyond it stays put here.
        return bar.position < bar.Last() ? bar.position + 1 : bar.position;
    case SB_PAGEUP:
        return std::max(bar.position - bar.page, 0);
    case SB_PAGEDOWN:
        return std::min(bar.position + bar.page, bar.Last());
    case SB_THUMBTRACK:
        return thumb;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return bar.Last();
    default:
        return bar.position;
    }
}

int32_t VRSScrollRules::WheelPosition(const Bar& bar, int16_t delta) {
    // Multiplying first keeps part notches: delta 60 moves 10 pixels up.
    const int32_t moved = bar.position + delta * -WheelStep / WHEEL_DELTA;
    return std::clamp(moved, 0, std::max(bar.Last(), 0));
}

POINT VRSScrollRules::EdgeDirection(POINT point, POINT last, const VRSRect& client, POINT offset, bool running) {
    POINT direction = {0, 0};
    if (offset.x <= 0)
        direction.x = EdgeOnAxis(point.x, last.x, client.right, running);
    if (offset.y <= 0)
        direction.y = EdgeOnAxis(point.y, last.y, client.bottom, running);
    return direction;
}

int32_t VRSScrollRules::LimitEdgeStep(int32_t step, int32_t offset, int32_t pageStart, int32_t pageEnd,
                                      int32_t client) {
    // With page 0 to 1000, client 200 and offset -790, a step of 20 becomes 10.
    if (offset - step < pageStart + client - pageEnd)
        step = pageEnd + offset - pageStart - client;
    if (offset - step > 0)
        step = offset;
    return step;
}
