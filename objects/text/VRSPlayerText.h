#pragma once
#include "objects/text/VRSText.h"

// The class the registry makes for class code (1, 4), with its record
// embedded. It reads as every object does: its folder, the record, then the
// children (a border, a background, resource objects).
class VRSPlayerText : public VRSText {
public:
    using VRSText::VRSText;
    // A fresh engine and instance state with a copy of the record, which is
    // applied at the copy's next page start.
    VRSPlayerText(const VRSPlayerText& other);

    VRSObject* Clone() const override { return new VRSPlayerText(*this); }
    VRSTextProperties* GetProperties() override { return &record; }
    VRSTextProperties& GetTextProperties() override { return record; }

private:
    VRSTextProperties record;
};
