/*
 * The constructor sets both the action code and the variable's name, so a new notice is complete;
 * Clone copies it, name included.
 */
#include "core/behaviour/VRSVariableChangedAction.h"

#include "core/behaviour/VRSActionCodes.h"

VRSVariableChangedAction::VRSVariableChangedAction(const KTString& variableName) : VRSObjectAction(ClassCode, 0) {
    SetActionCode(VRSActionCode::VariableChanged);
    name = variableName;
}

VRSVariableChangedAction::~VRSVariableChangedAction() = default;

VRSVariableChangedAction* VRSVariableChangedAction::Clone() const { return new VRSVariableChangedAction(*this); }
