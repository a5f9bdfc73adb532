#pragma once
#include <cstdint>

class VRSPageView;

struct HINSTANCE__;
struct HWND__;

// How the application makes its screen views, which the presentation layer
// builds: the programs install one at start-up. The views made are the
// caller's to own.
class VRSViewFactory {
public:
    virtual ~VRSViewFactory() = default;

    // A view {0,3,instance} in a window of its own, made with the style as a
    // child of parent (null: a top-level window), and initialised; null when
    // its window cannot be made.
    virtual VRSPageView* MakeView(int32_t instance, HINSTANCE__* module, HWND__* parent, uint32_t style) = 0;
    // A view {0,3,instance} over an outside window, which outlives it; initialised.
    virtual VRSPageView* MakeEmbeddedView(int32_t instance, HWND__* window) = 0;
};
