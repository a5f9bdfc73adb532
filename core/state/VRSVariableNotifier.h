#pragma once

class VRSVariable;

// Told of every change of a variable's value, at once and before the setter
// returns. The player's notifier broadcasts the change to the objects of the
// pages shown, which may read the variable while they handle it.
class VRSVariableNotifier {
public:
    virtual ~VRSVariableNotifier() = default;
    virtual void VariableChanged(const VRSVariable& variable) = 0;
};
