#include <algorithm>

#include "presentation/views/VRSRunView.h"

// The child windows of a view: native windows over parts of the page, which
// keep their place on the page while the view scrolls.

namespace {

// The part of the window rect that is its size.
SIZE WindowSize(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

} // namespace

void VRSRunView::ChildWindow::Rebase(HWND view) {
    RECT r{};
    GetWindowRect(window, &r);
    POINT topLeft = {r.left, r.top};
    ScreenToClient(view, &topLeft);
    scrollH = GetScrollPos(view, SB_HORZ);
    scrollV = GetScrollPos(view, SB_VERT);
    pageX = scrollH + topLeft.x;
    pageY = scrollV + topLeft.y;
}

void VRSRunView::ChildWindow::Move(int32_t horizontal, int32_t vertical) {
    if (horizontal != -1)
        scrollH = horizontal;
    if (vertical != -1)
        scrollV = vertical;
    const SIZE size = WindowSize(window);
    MoveWindow(window, pageX - scrollH, pageY - scrollV, size.cx, size.cy, TRUE);
}

void VRSRunView::AddChildWindow(std::unique_ptr<ChildWindow> child) {
    if (window)
        child->Rebase(window);
    childWindows.push_back(std::move(child));
}

void VRSRunView::DestroyChildWindow(HWND handle) {
    const auto found = std::find_if(childWindows.begin(), childWindows.end(),
                                    [handle](const std::unique_ptr<ChildWindow>& child) {
                                        return child->GetWindow() == handle;
                                    });
    if (found != childWindows.end())
        childWindows.erase(found);
}

void VRSRunView::MoveChildWindows(int32_t horizontal, int32_t vertical) {
    for (const std::unique_ptr<ChildWindow>& child : childWindows)
        child->Move(horizontal, vertical);
}

void VRSRunView::RebaseChildWindows() {
    if (!window)
        return;
    for (const std::unique_ptr<ChildWindow>& child : childWindows)
        child->Rebase(window);
}
