/*
 * Clone gives the caller a new notice that keeps the source code.
 */
#include "core/behaviour/VRSSynchronizationObjectAction.h"

VRSSynchronizationObjectAction::~VRSSynchronizationObjectAction() = default;

VRSSynchronizationObjectAction* VRSSynchronizationObjectAction::Clone() const {
    return new VRSSynchronizationObjectAction(*this);
}
