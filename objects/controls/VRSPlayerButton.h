#pragma once
#include "objects/controls/VRSButton.h"

// The class the registry makes for class code (1, 2), with its record embedded.
class VRSPlayerButton : public VRSButton {
public:
    using VRSButton::VRSButton;
    // The graphical copy with a copy of the record: a page shown in a second
    // view keeps its buttons' looks and events.
    VRSPlayerButton(const VRSPlayerButton& other);

    VRSObject* Clone() const override { return new VRSPlayerButton(*this); }
    VRSButtonProperties* GetProperties() override { return &record; }
    VRSButtonProperties& GetButtonProperties() override { return record; }

private:
    VRSButtonProperties record;
};
