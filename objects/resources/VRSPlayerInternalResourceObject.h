#pragma once
#include <cstdint>

#include "objects/resources/VRSInternalResourceObject.h"

// The class the registry makes for class code (4, 1), with its record embedded.
class VRSPlayerInternalResourceObject : public VRSInternalResourceObject {
public:
    using VRSInternalResourceObject::VRSInternalResourceObject;
    // The codes and children of the other, and a copy of its record.
    VRSPlayerInternalResourceObject(const VRSPlayerInternalResourceObject& other);

    VRSObject* Clone() const override { return new VRSPlayerInternalResourceObject(*this); }
    VRSObjectObjectProperties* GetProperties() override { return &record; }
    const VRSInternalResourceObjectProperties& GetInternalResourceProperties() const override { return record; }

private:
    VRSInternalResourceObjectProperties record;
};
