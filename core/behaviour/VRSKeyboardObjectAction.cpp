#include "core/behaviour/VRSKeyboardObjectAction.h"

VRSKeyboardObjectAction::~VRSKeyboardObjectAction() = default;

VRSKeyboardObjectAction* VRSKeyboardObjectAction::Clone() const { return new VRSKeyboardObjectAction(*this); }
