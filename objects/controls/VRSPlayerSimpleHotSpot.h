#pragma once
#include "objects/controls/VRSSimpleHotSpot.h"

// The class the registry makes for class code (1, 7), with its record embedded.
class VRSPlayerSimpleHotSpot : public VRSSimpleHotSpot {
public:
    using VRSSimpleHotSpot::VRSSimpleHotSpot;
    // The graphical copy with a copy of the record: a page shown in a second
    // view keeps its hot spots' events and design rects.
    VRSPlayerSimpleHotSpot(const VRSPlayerSimpleHotSpot& other);

    VRSObject* Clone() const override { return new VRSPlayerSimpleHotSpot(*this); }
    VRSSimpleHotSpotProperties* GetProperties() override { return &record; }
    VRSSimpleHotSpotProperties& GetSimpleHotSpotProperties() override { return record; }

private:
    VRSSimpleHotSpotProperties record;
};
