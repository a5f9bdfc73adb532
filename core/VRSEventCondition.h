#pragma once
#include <cstdint>

#include "foundation/VRSFileDataObject.h"

// The condition of an event, which every action the event posts must pass
// when it falls due; the player evaluates the clone that travels with each
// posted action and drops the action when it is false.
class VRSEventCondition : public VRSFileDataObject {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 23);

    using VRSFileDataObject::VRSFileDataObject;

    // A copy, owned by the caller.
    virtual VRSEventCondition* Clone() const = 0;
    virtual bool Evaluate() = 0;
};
