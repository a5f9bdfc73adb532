#include "presentation/views/VRSPlayerView.h"

#include <cstdint>
#include <memory>

#include "core/app/VRSApp.h"
#include "core/app/VRSPlayer.h"
#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSObjectAction.h"
#include "core/publication/VRSChapter.h"
#include "core/publication/VRSPage.h"
#include "core/publication/VRSPageInstance.h"
#include "core/publication/VRSPublication.h"
#include "foundation/VRSCallbackGuard.h"
#include "presentation/views/VRSScreenBuffer.h"
#include "presentation/views/VRSViewWindow.h"
#include "resources/resource.h"

namespace {

LRESULT CALLBACK ViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return VRSCallbackGuard::Run<LRESULT>(0, [&]() -> LRESULT {
        // Null until the view is attached, and again once it lets go.
        auto* view = VRSViewWindow::OwnerOf<VRSPlayerView>(window);
        bool handled = false;
        const LRESULT result = view ? view->HandleMessage(window, message, wParam, lParam, handled) : 0;
        return handled ? result : DefWindowProcA(window, message, wParam, lParam);
    });
}

// A mouse message's position, signed: left of or above a window it is negative.
POINT MousePosition(LPARAM lParam) {
    return {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

bool IsForwardedMouseMessage(UINT message) {
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return true;
    default:
        return false;
    }
}

// The child's owner sees its messages first; the mouse messages it leaves
// reach the view at the same point of the screen, so a click on a child
// window reaches the objects under it.
LRESULT CALLBACK ChildProcedure(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
    return VRSCallbackGuard::Run<LRESULT>(0, [&]() -> LRESULT {
        if (message == WM_CREATE || message == WM_NCCREATE)
            return DefWindowProcA(child, message, wParam, lParam);
        auto* callback = VRSViewWindow::OwnerOf<VRSRunView::ChildWindowCallback>(child);
        if (callback && callback->OnChildMessage(message, wParam, lParam))
            return 0;
        if (!IsForwardedMouseMessage(message))
            return DefWindowProcA(child, message, wParam, lParam);
        HWND parent = GetParent(child);
        POINT point = MousePosition(lParam);
        MapWindowPoints(child, parent, &point, 1);
        SendMessageA(parent, message, wParam, MAKELPARAM(point.x, point.y));
        return 0;
    });
}

} // namespace

// The child's window goes with it; its owner's callback is forgotten first.
class VRSPlayerView::PlayerViewChildWindow : public VRSRunView::ChildWindow {
public:
    using ChildWindow::ChildWindow;
    ~PlayerViewChildWindow() override { VRSViewWindow::DestroyOwned(GetWindow()); }
};

VRSPlayerView::VRSPlayerView(int32_t instance) : VRSRunView(instance), ownsWindow(true) {}

VRSPlayerView::VRSPlayerView(int32_t instance, HWND window) : VRSRunView(instance), ownsWindow(false) {
    SetWindow(window);
}

VRSPlayerView::~VRSPlayerView() {
    StopEdgeScrolling();
    DeleteChildWindows();
    if (ownsWindow && GetWindow())
        VRSViewWindow::DestroyOwned(GetWindow());
    SetWindow(nullptr);
}

uint32_t VRSPlayerView::WindowStyle(uint32_t style) {
    if ((style & WS_CAPTION) != WS_CAPTION)
        style |= WS_POPUP;
    return style | WS_CLIPCHILDREN;
}

bool VRSPlayerView::CreateViewWindow(HINSTANCE module, HWND parent, uint32_t style) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = ViewProcedure;
    windowClass.hInstance = module;
    windowClass.hIcon = LoadIconA(module, MAKEINTRESOURCEA(IDI_PLAYER));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    windowClass.lpszClassName = ClassName;
    VRSViewWindow::RegisterOnce(windowClass);
    HWND made = VRSViewWindow::CreateOwned(ClassName, "VRS", WindowStyle(style), VRSRect(), parent, module, this);
    if (!made)
        return false;
    SetWindow(made);
    return true;
}

bool VRSPlayerView::IsInputOrClose(UINT message) {
    switch (message) {
    case WM_CLOSE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

LRESULT VRSPlayerView::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = !(dispatch == Dispatch::SaverOnly && IsInputOrClose(LOWORD(message)));
    if (!handled)
        return 0;
    switch (LOWORD(message)) {
    case WM_SIZE:
        OnSize(wParam, lParam);
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(wParam, lParam);
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(wParam, lParam);
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CLOSE:
        // The player deletes this view: nothing of it may be used after.
        if (auto* player = dynamic_cast<VRSPlayer*>(VRSGetApp()))
            player->CloseView(window);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam, lParam);
        return 0;
    case WM_KEYUP:
        OnKeyUp(wParam, lParam);
        return 0;
    case WM_CHAR:
        OnChar(wParam, lParam);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) != SC_CLOSE)
            break;
        OnSystemClose();
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(wParam, lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(wParam, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        OnRButtonDown(wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
        OnRButtonUp(wParam, lParam);
        return 0;
    case WM_RBUTTONDBLCLK:
        OnRButtonDblClk(wParam, lParam);
        return 0;
    case WM_HSCROLL:
        OnHScroll(wParam, lParam);
        return 0;
    case WM_VSCROLL:
        OnVScroll(wParam, lParam);
        return 0;
    case WM_MOUSEWHEEL:
        OnMouseWheel(wParam, lParam);
        return 0;
    case WM_TIMER:
        return OnTimer(wParam, lParam);
    case WM_QUERYNEWPALETTE:
        return OnQueryNewPalette();
    case WM_PALETTECHANGED:
        OnPaletteChanged(reinterpret_cast<HWND>(wParam));
        return 0;
    default:
        break;
    }
    handled = false;
    return 0;
}

// A chapter's window closes alone, through the close action to this view,
// whose WM_CLOSE is then the one close: the default processing would send
// another. The main window quits only when the publication says so, and
// through its exit page; otherwise it cannot be closed from its system menu.
void VRSPlayerView::OnSystemClose() {
    VRSApp* app = VRSGetApp();
    if (!app)
        return;
    VRSChapter* chapter = ShownChapter();
    if (chapter && HasViewOfItsOwn(*chapter)) {
        VRSObjectAction close;
        close.SetReceiverCode(GetCode());
        close.SetActionCode(VRSActionCode::CloseView);
        app->SendAction(close);
        return;
    }
    app->QuitIfPublicationAllows(&VRSPublication::CloseQuits);
}

VRSChapter* VRSPlayerView::ShownChapter() {
    VRSPageInstance* instance = GetPageInstance();
    VRSPage* page = instance ? instance->GetPage() : nullptr;
    return page ? page->GetChapter() : nullptr;
}

void VRSPlayerView::ShowPage() {
    VRSRunView::ShowPage();
    if (VRSApp* app = VRSGetApp())
        app->ReleaseCover();
}

bool VRSPlayerView::SetPageInstance(VRSPageInstance* instance) {
    if (!firstPageDone)
        SizeForFirstPage(*instance);
    else if (SizesDiffer(*instance))
        ResetScrollRanges();
    return VRSRunView::SetPageInstance(instance);
}

void VRSPlayerView::SizeForFirstPage(VRSPageInstance& instance) {
    SetScreenBuffer(std::make_unique<VRSScreenBuffer>(*this, instance.GetPageRect(), false));
    ResetScrollRanges();
    // An adopted window (the screen saver's) takes the publication's place
    // and size like a window of the view's own.
    if (GetWindow())
        PlaceWindow(instance.GetPage()->GetChapter());
    firstPageDone = 1;
}

// The chapter's own window where it has one, else the publication's main
// window, on top of all others when the publication asks for it and scrolled
// by its edges when the publication asks for that.
void VRSPlayerView::PlaceWindow(VRSChapter* chapter) {
    int32_t x = 0, y = 0, width = 0, height = 0;
    const bool chapterWindow = chapter && HasViewOfItsOwn(*chapter) && chapter->GetWindowRect(x, y, width, height);
    VRSPublication* publication = VRSGetApp() ? VRSGetApp()->GetPublication() : nullptr;
    if (!chapterWindow && publication) {
        publication->GetWindowRect(x, y, width, height);
        if (publication->IsTopmost())
            SetWindowPos(GetWindow(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        if (publication->UsesEdgeScroll())
            EnterEdgeScrollMode();
    }
    MoveWindow(GetWindow(), x, y, width, height, TRUE);
    ShowWindow(GetWindow(), SW_SHOW);
}

void VRSPlayerView::ResetScrollRanges() {
    if (!GetWindow())
        return;
    SetScrollRange(GetWindow(), SB_HORZ, 0, 0, TRUE);
    SetScrollRange(GetWindow(), SB_VERT, 0, 0, TRUE);
}

bool VRSPlayerView::CreateChildWindow(const VRSRect& rect, HWND& handle, ChildWindowCallback* callback) {
    if (!GetWindow())
        return false;
    HWND child = VRSViewWindow::CreateChild(GetWindow(), ChildClassName, ChildProcedure, rect, callback);
    if (!child)
        return false;
    AddChildWindow(std::make_unique<PlayerViewChildWindow>(child));
    handle = child;
    return true;
}
