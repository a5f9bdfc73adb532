#pragma once
#include "objects/sound/VRSWaveObject.h"

// The class the registry makes for class code (2, 0), with its record embedded.
class VRSPlayerWaveObject : public VRSWaveObject {
public:
    using VRSWaveObject::VRSWaveObject;
    // The codes and a clone of every child of the other, and a copy of its record.
    VRSPlayerWaveObject(const VRSPlayerWaveObject& other);

    VRSObject* Clone() const override { return new VRSPlayerWaveObject(*this); }
    VRSWaveProperties* GetProperties() override { return &record; }
    const VRSWaveProperties& GetWaveProperties() const override { return record; }

private:
    VRSWaveProperties record;
};
