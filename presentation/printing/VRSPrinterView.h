#pragma once
#include <cstdint>

#include <windows.h>

#include "core/app/VRSPageView.h"
#include "presentation/views/VRSRunView.h"

// The off-screen view that pages are printed from: a run view with a hidden
// window of its own, whose screen buffer the printer copies. Its objects are
// not in an interactive view. The window has a class of its own
// ("VRS_PRINTER_VIEW_CLASS"), so that neither view's window ever runs the
// other's procedure; a close of the window changes nothing, since the
// printer alone deletes the view.
class VRSPrinterView : public VRSRunView {
public:
    static constexpr const char* ClassName = "VRS_PRINTER_VIEW_CLASS";
    static constexpr const char* ChildClassName = "VRS_VIEW_CHILD_CLASS";

    // The view {0,3,VRSPageView::PrinterViewInstance}, which no stored action names.
    VRSPrinterView() : VRSRunView(VRSPageView::PrinterViewInstance) {}
    ~VRSPrinterView() override;

    // The hidden window at (left, top) whose client area is the page's size;
    // false (error 1 or 2 reported) when it cannot be made.
    bool CreateViewWindow(HINSTANCE module, HWND parent, int32_t left, int32_t top, int32_t right, int32_t bottom);

    bool IsInteractive() const override { return false; }
    // The first page makes the screen buffer; every page sizes the window to
    // itself and is drawn whole. A failure is reported and kept for the
    // printer (HasFailed); the instance stays set.
    bool SetPageInstance(VRSPageInstance* instance) override;
    bool HasFailed() const { return failed; }

    bool CreateChildWindow(const VRSRect& rect, HWND& handle, ChildWindowCallback* callback) override;

    // The view's part of its window procedure: the result, with handled
    // set, or handled clear for the default processing.
    LRESULT HandleMessage(UINT message, bool& handled);

private:
    class PrinterViewChildWindow;

    void FitWindowTo(const VRSRect& page);

    bool screenBufferMade = false;
    bool failed = false;
};
