#pragma once
#include <cstdint>

#include "core/behaviour/VRSTrigger.h"

class VRSCompiledFile;

// A key pressed while the object has the focus: the key code of a key-down
// input action (a text field also fires key 13 when it loses the focus).
// Keys match with the letters a to z counted as A to Z. Stored form: the key
// (u16), required.
class VRSKeyboardTrigger : public VRSTrigger {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 15);

    // Key -1 (0xFFFF: no key), filled by Read.
    VRSKeyboardTrigger();
    explicit VRSKeyboardTrigger(uint16_t key);

    void Read(VRSCompiledFile& file) override;
    // A keyboard trigger whose key is the same once a to z are turned into A to Z.
    bool Matches(const VRSTrigger& other) const override;
    VRSKeyboardTrigger* Clone() const override;

    uint16_t GetKey() const { return key; }

private:
    uint16_t key = 0xFFFF;
};
