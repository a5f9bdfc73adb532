#include "core/behaviour/VRSActionContext.h"

#include "core/app/VRSApp.h"
#include "core/app/VRSPageView.h"
#include "core/behaviour/VRSObjectAction.h"

namespace {

// An off-screen view (the printer's) is no view an action comes from.
VRSPageView* ViewOf(VRSApp& app, const VRSObjectAction& action) {
    const VRSObjectCode none(0, 0, 0);
    if (action.GetViewCode() == none)
        return nullptr;
    auto* view = dynamic_cast<VRSPageView*>(app.FindReceiver(action.GetViewCode(), none, none));
    return view && view->IsInteractive() ? view : nullptr;
}

} // namespace

VRSActionContext::VRSActionContext(VRSApp& app, const VRSObjectAction& action)
    : VRSActionContext(app, ViewOf(app, action)) {}

VRSActionContext::VRSActionContext(VRSApp& app, VRSPageView* view)
    : app(app), view(view), resourceManager(app.GetResourceManager()), soundManager(app.GetSoundManager()) {}
