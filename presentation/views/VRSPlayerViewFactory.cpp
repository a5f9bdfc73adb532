/*
 * Builds player views, setting the dispatch before Initialize runs, and gives up ownership of each
 * to the caller.
 */
#include "presentation/views/VRSPlayerViewFactory.h"

#include <memory>

VRSPageView* VRSPlayerViewFactory::MakeView(int32_t instance, HINSTANCE__* module, HWND__* parent, uint32_t style) {
    auto view = std::make_unique<VRSPlayerView>(instance);
    view->SetDispatch(dispatch);
    // On failure the unique_ptr deletes the view, which was never initialized.
    if (!view->CreateViewWindow(module, parent, style))
        return nullptr;
    view->Initialize();
    return view.release();
}

VRSPageView* VRSPlayerViewFactory::MakeEmbeddedView(int32_t instance, HWND__* window) {
    // The window is passed in, so no creation step can return null here.
    auto* view = new VRSPlayerView(instance, window);
    view->SetDispatch(dispatch);
    view->Initialize();
    return view;
}
