#pragma once
#include <cstdint>

#include <windows.h>

#include "presentation/views/VRSRunView.h"

class VRSChapter;

// The screen view: a run view that shows its pages in a top-level window of
// its own, or in an outside window it adopts (the embedded form). It turns
// the window's messages into the run view's handlers, sizes and shows its
// window for the first page, and holds the native child windows of page
// objects.
class VRSPlayerView : public VRSRunView {
public:
    static constexpr const char* ClassName = "VRS_VIEW_CLASS";
    static constexpr const char* ChildClassName = "VRS_VIEW_CHILD";

    // What the view's window procedure dispatches. The screen saver's view
    // takes only what draws, sizes, scrolls and closes it: its page objects
    // get no key or mouse input, and the close message, keys and the mouse
    // are left to the saver's default processing, which ends it on input.
    enum class Dispatch { Everything, SaverOnly };

    // A view {0,3,instance} whose window CreateViewWindow makes.
    explicit VRSPlayerView(int32_t instance);
    // A view {0,3,instance} over an outside window, which outlives it.
    VRSPlayerView(int32_t instance, HWND window);
    // Edge scrolling stops, and the window lets go of the view before
    // anything of the view goes: the messages of its destruction reach no
    // half-destroyed view.
    ~VRSPlayerView() override;

    // The view's own window, hidden and of size 0 until the first page;
    // false (error 1 or 2 reported) when it cannot be made.
    bool CreateViewWindow(HINSTANCE module, HWND parent, uint32_t style);
    // The style a view window is made with: a popup unless captioned, and
    // always clipping its children.
    static uint32_t WindowStyle(uint32_t style);

    // The view's part of the window procedure: the result, with handled set,
    // or handled clear for the default processing.
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    void SetDispatch(Dispatch dispatch) { this->dispatch = dispatch; }

    // The first page sizes and shows the window; a page of other sizes
    // resets the scroll ranges.
    bool SetPageInstance(VRSPageInstance* instance) override;
    // A page shown lets the cover go.
    void ShowPage() override;

    bool CreateChildWindow(const VRSRect& rect, HWND& handle, ChildWindowCallback* callback) override;

private:
    class PlayerViewChildWindow;

    void SizeForFirstPage(VRSPageInstance& instance);
    void PlaceWindow(VRSChapter* chapter);
    void ResetScrollRanges();
    // The close box and the system menu's Close.
    void OnSystemClose();
    VRSChapter* ShownChapter();
    // The input and close messages, which the saver's view leaves alone.
    static bool IsInputOrClose(UINT message);

    int32_t firstPageDone = 0;
    bool ownsWindow;
    Dispatch dispatch = Dispatch::Everything;
};
