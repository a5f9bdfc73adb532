#pragma once
#include "core/app/VRSViewFactory.h"

// Makes the application's screen views: player views in windows of their
// own, or over an outside window.
class VRSPlayerViewFactory : public VRSViewFactory {
public:
    VRSPageView* MakeView(int32_t instance, HINSTANCE__* module, HWND__* parent, uint32_t style) override;
    VRSPageView* MakeEmbeddedView(int32_t instance, HWND__* window) override;
};
