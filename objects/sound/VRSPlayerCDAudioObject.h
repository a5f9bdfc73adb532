#pragma once
#include "objects/sound/VRSCDAudioObject.h"

// The class the registry makes for class code (2, 2), with its record embedded.
class VRSPlayerCDAudioObject : public VRSCDAudioObject {
public:
    using VRSCDAudioObject::VRSCDAudioObject;
    // The codes and a clone of every child of the other, and a copy of its record.
    VRSPlayerCDAudioObject(const VRSPlayerCDAudioObject& other);

    VRSObject* Clone() const override { return new VRSPlayerCDAudioObject(*this); }
    VRSCDAudioProperties* GetProperties() override { return &record; }
    const VRSCDAudioProperties& GetCDAudioProperties() const override { return record; }

private:
    VRSCDAudioProperties record;
};
