#pragma once
#include <cstdint>

#include "objects/resources/VRSExternalResourceObject.h"

// The class the registry makes for class code (4, 0), with its record embedded.
class VRSPlayerExternalResourceObject : public VRSExternalResourceObject {
public:
    using VRSExternalResourceObject::VRSExternalResourceObject;
    // The codes and children of the other, and a copy of its record.
    VRSPlayerExternalResourceObject(const VRSPlayerExternalResourceObject& other);

    VRSObject* Clone() const override { return new VRSPlayerExternalResourceObject(*this); }
    VRSObjectObjectProperties* GetProperties() override { return &record; }
    const VRSExternalResourceObjectProperties& GetExternalResourceProperties() const override { return record; }

private:
    VRSExternalResourceObjectProperties record;
};
