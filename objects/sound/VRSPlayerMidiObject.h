#pragma once
#include "objects/sound/VRSMidiObject.h"

// The class the registry makes for class code (2, 1), with its record embedded.
class VRSPlayerMidiObject : public VRSMidiObject {
public:
    using VRSMidiObject::VRSMidiObject;
    // The codes and a clone of every child of the other, and a copy of its record.
    VRSPlayerMidiObject(const VRSPlayerMidiObject& other);

    VRSObject* Clone() const override { return new VRSPlayerMidiObject(*this); }
    VRSMidiProperties* GetProperties() override { return &record; }
    const VRSMidiProperties& GetMidiProperties() const override { return record; }

private:
    VRSMidiProperties record;
};
