#pragma once
#include <cstdint>

#include "objects/pictures/VRSBackground.h"

// The class the registry makes for class code (1, 0), with its record embedded.
class VRSPlayerBackground : public VRSBackground {
public:
    using VRSBackground::VRSBackground;
    // The graphical copy, with a copy of the other's record: the same page
    // shown in a second view fills and behaves as in the first.
    VRSPlayerBackground(const VRSPlayerBackground& other);

    VRSObject* Clone() const override { return new VRSPlayerBackground(*this); }
    VRSBackgroundProperties* GetProperties() override { return &record; }
    const VRSBackgroundProperties& GetBackgroundProperties() const override { return record; }

private:
    VRSBackgroundProperties record;
};
