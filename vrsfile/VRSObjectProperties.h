#pragma once
#include "vrsfile/VRSFileDataObject.h"

// Base of the property records nested in the classes of the object tree. A
// record that can be copied for a further showing of its object overrides
// Clone and CopyFrom.
class VRSObjectProperties : public VRSFileDataObject {
public:
    using VRSFileDataObject::VRSFileDataObject;
    ~VRSObjectProperties() override;

    // A new record equal to this one, owned by the caller; null in this base.
    virtual VRSObjectProperties* Clone() const;
    virtual void CopyFrom(const VRSObjectProperties& other);
};
