#pragma once
#include "core/state/VRSVariableNotifier.h"

// The player's notifier of variable changes: each change goes, as a
// VRSVariableChangedAction, to every object of every page shown through the
// application's broadcast, before the setter returns. Nothing is sent while
// there is no application; what a receiver throws passes to the setter's
// caller.
class VRSVariableBroadcaster : public VRSVariableNotifier {
public:
    void VariableChanged(const VRSVariable& variable) override;
};
