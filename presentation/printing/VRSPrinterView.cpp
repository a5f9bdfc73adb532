/*
 * Gives the printer a window to draw pages in. The window is made once; after that, each page set
 * on the view first fits the screen buffer and the window to its own rect and then goes to the run
 * view. Messages reach the view through its window procedure, which leaves to the default
 * procedure what the view does not handle.
 */
#include "presentation/printing/VRSPrinterView.h"

#include <memory>
#include <new>

#include "core/publication/VRSPageInstance.h"
#include "foundation/VRSCallbackGuard.h"
#include "foundation/VRSException.h"
#include "presentation/views/VRSScreenBuffer.h"
#include "presentation/views/VRSViewWindow.h"

namespace {

LRESULT CALLBACK PrinterViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return VRSCallbackGuard::Run<LRESULT>(0, [&]() -> LRESULT {
        auto* view = VRSViewWindow::OwnerOf<VRSPrinterView>(window);
        bool handled = false;
        // Without an owner handled stays false, so the message still gets the default processing.
        const LRESULT result = view ? view->HandleMessage(message, handled) : 0;
        return handled ? result : DefWindowProcA(window, message, wParam, lParam);
    });
}

// The child's owner is offered every message; the rest is the default's.
LRESULT CALLBACK PrinterChildProcedure(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
    return VRSCallbackGuard::Run<LRESULT>(0, [&]() -> LRESULT {
        auto* callback = VRSViewWindow::OwnerOf<VRSRunView::ChildWindowCallback>(child);
        // True from the callback means the message is used up and its result is 0.
        if (callback && callback->OnChildMessage(message, wParam, lParam))
            return 0;
        return DefWindowProcA(child, message, wParam, lParam);
    });
}

} // namespace

// The child's window goes with it; its owner's callback is forgotten first.
class VRSPrinterView::PrinterViewChildWindow : public VRSRunView::ChildWindow {
public:
    using ChildWindow::ChildWindow;
    ~PrinterViewChildWindow() override { VRSViewWindow::DestroyOwned(GetWindow()); }
};

VRSPrinterView::~VRSPrinterView() {
    // The children go first: destroying the parent window would destroy their windows too, and
    // each child object would then destroy a dead handle.
    DeleteChildWindows();
    if (GetWindow())
        VRSViewWindow::DestroyOwned(GetWindow());
    SetWindow(nullptr);
}

bool VRSPrinterView::CreateViewWindow(HINSTANCE module, HWND parent, int32_t left, int32_t top, int32_t right,
                                      int32_t bottom) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = PrinterViewProcedure;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = ClassName;
    VRSViewWindow::RegisterOnce(windowClass);
    // The left terms cancel out, so the right edge is right plus two borders: left 10, right 650
    // and a border of 1 give 652. This size holds only until FitWindowTo runs for the first page.
    const VRSRect place(left, top, left + right - left + 2 * GetSystemMetrics(SM_CXBORDER),
                        top + bottom - top + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYBORDER));
    HWND made = VRSViewWindow::CreateOwned(ClassName, "VRS", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, place,
                                           parent, module, this);
    if (!made)
        return false;
    SetWindow(made);
    return true;
}

// The instance must not be null, as its page rect is read at once.
bool VRSPrinterView::SetPageInstance(VRSPageInstance* instance) {
    try {
        const VRSRect page = instance->GetPageRect();
        if (!screenBufferMade) {
            SetScreenBuffer(std::make_unique<VRSScreenBuffer>(*this, page, false));
            // Set only after the buffer exists, so a constructor that throws is tried again with
            // the next page.
            screenBufferMade = true;
        }
        if (GetScreenBuffer())
            GetScreenBuffer()->SetBounds(page);
        FitWindowTo(page);
        return VRSRunView::SetPageInstance(instance);
    } catch (const VRSException& failure) {
        failure.Report();
    } catch (const VRSException* failure) {
        failure->Report();
        // An exception thrown as a pointer belongs to whoever catches it.
        delete failure;
    } catch (const std::bad_alloc&) {
        VRSNewFailException(0).Report();
    }
    // Reached from the catch blocks only: a false from the run view returns above and leaves
    // failed alone. Nothing here clears it again, so one bad page marks the view for good.
    failed = true;
    return false;
}

// Frame and caption around a client area of the page's size.
void VRSPrinterView::FitWindowTo(const VRSRect& page) {
    HWND window = GetWindow();
    if (!window)
        return;
    // A page of 640 by 480 with a frame of 4 and a caption of 19 gives a window of 648 by 507.
    MoveWindow(window, 0, 0, page.GetWidth() + 2 * GetSystemMetrics(SM_CXFRAME),
               page.GetHeight() + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME), FALSE);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

LRESULT VRSPrinterView::HandleMessage(UINT message, bool& handled) {
    handled = true;
    switch (message) {
    case WM_PAINT:
        // The default procedure is skipped, so OnPaint has to validate the window, or WM_PAINT
        // would keep coming.
        OnPaint();
        return 0;
    // The default processing would destroy the window while the view still holds its handle.
    case WM_CLOSE:
        return 0;
    default:
        handled = false;
        return 0;
    }
}

bool VRSPrinterView::CreateChildWindow(const VRSRect& rect, HWND& handle, ChildWindowCallback* callback) {
    if (!GetWindow())
        return false;
    HWND child = VRSViewWindow::CreateChild(GetWindow(), ChildClassName, PrinterChildProcedure, rect, callback);
    if (!child)
        return false;
    AddChildWindow(std::make_unique<PrinterViewChildWindow>(child));
    // The handle is written on success only; the caller's value is untouched when false is
    // returned.
    handle = child;
    return true;
}
