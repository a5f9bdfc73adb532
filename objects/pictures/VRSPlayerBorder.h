#pragma once
#include "objects/pictures/VRSBorder.h"

// The class the registry makes for class code (1, 9), with its record embedded.
class VRSPlayerBorder : public VRSBorder {
public:
    using VRSBorder::VRSBorder;
    // The graphical copy, with a copy of the other's record: the same page
    // shown in a second view, or printed, draws the same border.
    VRSPlayerBorder(const VRSPlayerBorder& other);

    VRSObject* Clone() const override { return new VRSPlayerBorder(*this); }
    VRSBorderProperties* GetProperties() override { return &record; }
    const VRSBorderProperties& GetBorderProperties() const override { return record; }

private:
    VRSBorderProperties record;
};
