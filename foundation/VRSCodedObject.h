#pragma once
#include <cstdint>

#include "foundation/VRSObjectCode.h"

// Base of everything that carries an object code.
class VRSCodedObject {
public:
    // Category from the low half of the class code, class index from the high half.
    VRSCodedObject(VRSClassCode classCode, int32_t instance);
    VRSCodedObject(const VRSCodedObject& other) = default;
    VRSCodedObject& operator=(const VRSCodedObject& other) = default;
    virtual ~VRSCodedObject();

    const VRSObjectCode& GetCode() const { return code; }
    VRSClassCode GetClassCode() const { return code.GetClassCode(); }

protected:
    VRSObjectCode code;
};
