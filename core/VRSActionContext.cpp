/*
 * Looks up the view an action names by its code, then delegates to the constructor that takes a
 * view, which fills every member.
 */
#include "core/VRSActionContext.h"

#include "core/VRSApp.h"
#include "core/VRSObjectAction.h"
#include "presentation/VRSRunView.h"

namespace {

// An off-screen view (the printer's) is no view an action comes from.
VRSRunView* ViewOf(VRSApp& app, const VRSObjectAction& action) {
    const VRSObjectCode none(0, 0, 0);
    if (action.GetViewCode() == none)
        return nullptr;
    // The cast gives null for a null receiver or one of another class, so the pointer is tested
    // before IsInteractive is called.
    auto* view = dynamic_cast<VRSRunView*>(app.FindReceiver(action.GetViewCode(), none, none));
    return view && view->IsInteractive() ? view : nullptr;
}

} // namespace

VRSActionContext::VRSActionContext(VRSApp& app, const VRSObjectAction& action)
    : VRSActionContext(app, ViewOf(app, action)) {}

VRSActionContext::VRSActionContext(VRSApp& app, VRSRunView* view)
    : app(app), view(view), resourceManager(app.GetResourceManager()), soundManager(app.GetSoundManager()) {}
