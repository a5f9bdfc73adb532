#include "core/VRSActionContext.h"

#include "core/VRSApp.h"
#include "core/VRSObjectAction.h"
#include "presentation/VRSRunView.h"

namespace {

VRSRunView* ViewOf(VRSApp& app, const VRSObjectAction& action) {
    const VRSObjectCode none(0, 0, 0);
    if (action.GetViewCode() == none)
        return nullptr;
    return dynamic_cast<VRSRunView*>(app.FindReceiver(action.GetViewCode(), none, none));
}

} // namespace

VRSActionContext::VRSActionContext(VRSApp& app, const VRSObjectAction& action)
    : VRSActionContext(app, ViewOf(app, action)) {}

VRSActionContext::VRSActionContext(VRSApp& app, VRSRunView* view)
    : app(app), view(view), resourceManager(app.GetResourceManager()), soundManager(app.GetSoundManager()) {}
