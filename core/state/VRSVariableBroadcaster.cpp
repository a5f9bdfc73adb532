/*
 * Turns a variable's change into an action carrying only its name and broadcasts it through the
 * application, if one exists.
 */
#include "core/state/VRSVariableBroadcaster.h"

#include "core/app/VRSApp.h"
#include "core/behaviour/VRSVariableChangedAction.h"
#include "core/state/VRSVariable.h"

void VRSVariableBroadcaster::VariableChanged(const VRSVariable& variable) {
    VRSApp* app = VRSGetApp();
    if (!app)
        return;
    const VRSVariableChangedAction notice(variable.GetName());
    app->BroadcastAction(notice);
}
