/*
 * Derives an object's code from its class code and instance.
 */
#include "foundation/VRSCodedObject.h"

VRSCodedObject::VRSCodedObject(VRSClassCode classCode, int32_t instance)
    : code(VRSObjectCode::FromClassCode(classCode, instance)) {}

VRSCodedObject::~VRSCodedObject() = default;
