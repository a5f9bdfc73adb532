/*
 * Turns a variable's change into an action made from its name and broadcasts it; without an
 * application nothing is sent.
 */
#include "core/VRSVariableBroadcaster.h"

#include "core/VRSApp.h"
#include "core/VRSVariable.h"
#include "core/VRSVariableChangedAction.h"

void VRSVariableBroadcaster::VariableChanged(const VRSVariable& variable) {
    VRSApp* app = VRSGetApp();
    if (!app)
        return;
    const VRSVariableChangedAction notice(variable.GetName());
    app->BroadcastAction(notice);
}
