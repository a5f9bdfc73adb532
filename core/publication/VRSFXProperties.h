#pragma once
#include <memory>

#include "vrsfile/VRSFileDataObject.h"

// The base of the property records of the transition effects: each record
// reads its fields from the folder keyed by its class code, and can be
// copied and compared as a whole.
class VRSFXProperties : public VRSFileDataObject {
public:
    using VRSFileDataObject::VRSFileDataObject;
    ~VRSFXProperties() override;

    // A new record of the same kind with the same fields.
    virtual std::unique_ptr<VRSFXProperties> Clone() const = 0;
    // True when the other record is of the same kind with equal fields.
    virtual bool Equals(const VRSFXProperties& other) const = 0;
};
