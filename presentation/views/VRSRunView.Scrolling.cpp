#include "presentation/views/VRSRunView.h"
#include "presentation/views/VRSScrollRules.h"

// Scrolling the page under the window: by the scroll bars and the wheel, or
// by the edges of a full-screen window.

namespace {

// The bar's range, page and position; none when the window gives none.
bool ReadBar(HWND window, int32_t bar, VRSScrollRules::Bar& read) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!window || !GetScrollInfo(window, bar, &info))
        return false;
    read = {info.nMax, static_cast<int32_t>(info.nPage), info.nPos};
    return true;
}

} // namespace

bool VRSRunView::OnHScroll(WPARAM wParam, LPARAM) {
    ScrollBar(SB_HORZ, [wParam](const VRSScrollRules::Bar& bar) {
        return VRSScrollRules::PositionFor(bar, LOWORD(wParam), HIWORD(wParam));
    });
    return true;
}

bool VRSRunView::OnVScroll(WPARAM wParam, LPARAM) {
    ScrollBar(SB_VERT, [wParam](const VRSScrollRules::Bar& bar) {
        return VRSScrollRules::PositionFor(bar, LOWORD(wParam), HIWORD(wParam));
    });
    return true;
}

bool VRSRunView::OnMouseWheel(WPARAM wParam, LPARAM) {
    ScrollBar(SB_VERT, [wParam](const VRSScrollRules::Bar& bar) {
        return VRSScrollRules::WheelPosition(bar, static_cast<int16_t>(HIWORD(wParam)));
    });
    return true;
}

// A bar that fits in its page belongs to a page that is not larger than the
// window, centred or at rest: a request sent to it moves nothing.
template <class Rule>
void VRSRunView::ScrollBar(int32_t bar, Rule&& rule) {
    VRSScrollRules::Bar read{};
    if (edgeScrollMode || !ReadBar(window, bar, read) || !read.Scrolls())
        return;
    const int32_t position = rule(read);
    SetScrollPos(window, bar, position, TRUE);
    ScrollTo(bar == SB_HORZ, -position);
}

// The surface's origin is the page point at the client's top left, as a
// layout leaves it, on both axes; the child windows take the scroll
// position of the axis that moved.
void VRSRunView::ScrollTo(bool horizontal, int32_t offset) {
    int32_t& moved = horizontal ? offsetX : offsetY;
    const int32_t by = offset - moved;
    if (window)
        ScrollWindowEx(window, horizontal ? by : 0, horizontal ? 0 : by, nullptr, nullptr, nullptr, nullptr,
                       SW_INVALIDATE);
    moved = offset;
    MoveTo(-offsetX, -offsetY, true);
    if (horizontal)
        MoveChildWindows(-offset, -1);
    else
        MoveChildWindows(-1, -offset);
}

// Edge scrolling

void VRSRunView::EdgeScrollOnMove(POINT point) {
    POINT last = mousePoint;
    PointPageToClient(last);
    const POINT direction =
        VRSScrollRules::EdgeDirection(point, last, clientRect, {offsetX, offsetY}, edgeScrolling);
    const bool towardAnEdge = direction.x != 0 || direction.y != 0;
    if (clientRect.Contains(point.x, point.y) && towardAnEdge)
        StartEdgeScrolling(direction);
    else
        StopEdgeScrolling();
}

// Running already, only the steps change. The window holds the mouse while
// it runs, so that a move off the window still arrives and stops it.
void VRSRunView::StartEdgeScrolling(POINT direction) {
    edgeStep = {direction.x * VRSScrollRules::EdgeStep, direction.y * VRSScrollRules::EdgeStep};
    if (edgeScrolling)
        return;
    edgeScrolling = true;
    if (!window)
        return;
    SetTimer(window, EdgeTimerId, EdgeTimerPeriod, nullptr);
    SetCapture(window);
}

void VRSRunView::StopEdgeScrolling() {
    if (!edgeScrolling)
        return;
    edgeScrolling = false;
    if (!window)
        return;
    KillTimer(window, EdgeTimerId);
    if (!captureObject && GetCapture() == window)
        ReleaseCapture();
}

LRESULT VRSRunView::OnTimer(WPARAM id, LPARAM) {
    if (id == EdgeTimerId && edgeScrolling)
        EdgeScrollTick();
    return 0;
}

void VRSRunView::EdgeScrollTick() {
    if (edgeStep.x != 0)
        ScrollTo(true, offsetX - VRSScrollRules::LimitEdgeStep(edgeStep.x, offsetX, pageRect.left, pageRect.right,
                                                               clientRect.right));
    if (edgeStep.y != 0)
        ScrollTo(false, offsetY - VRSScrollRules::LimitEdgeStep(edgeStep.y, offsetY, pageRect.top,
                                                                pageRect.bottom, clientRect.bottom));
}
