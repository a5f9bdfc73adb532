#pragma once
#include "core/app/VRSViewFactory.h"
#include "presentation/views/VRSPlayerView.h"

// Makes the application's screen views: player views in windows of their
// own, or over an outside window, each dispatching what the program asks
// (the player everything, the screen saver its reduced set).
class VRSPlayerViewFactory : public VRSViewFactory {
public:
    explicit VRSPlayerViewFactory(VRSPlayerView::Dispatch dispatch = VRSPlayerView::Dispatch::Everything)
        : dispatch(dispatch) {}

    VRSPageView* MakeView(int32_t instance, HINSTANCE__* module, HWND__* parent, uint32_t style) override;
    VRSPageView* MakeEmbeddedView(int32_t instance, HWND__* window) override;

private:
    VRSPlayerView::Dispatch dispatch;
};
