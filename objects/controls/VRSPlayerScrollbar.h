#pragma once
#include "objects/controls/VRSScrollbar.h"

// The class the registry makes for class code (1, 16), with its record
// embedded.
class VRSPlayerScrollbar : public VRSScrollbar {
public:
    using VRSScrollbar::VRSScrollbar;
    // The hot-spot copy with a copy of the record.
    VRSPlayerScrollbar(const VRSPlayerScrollbar& other);

    VRSObject* Clone() const override { return new VRSPlayerScrollbar(*this); }
    VRSScrollbarProperties* GetProperties() override { return &record; }
    VRSScrollbarProperties& GetScrollbarProperties() override { return record; }

private:
    VRSScrollbarProperties record;
};
