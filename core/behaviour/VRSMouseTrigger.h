#pragma once
#include <cstdint>

#include "core/behaviour/VRSTrigger.h"

class VRSCompiledFile;

// A mouse gesture on the object with the modifier keys held at the time: the
// gesture in the low bits of the code, the modifiers in the bits above. A
// stored trigger matches only the exact combination, so a plain click does
// not match a click with Shift. Stored form: the code (u16), required.
class VRSMouseTrigger : public VRSTrigger {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(3, 14);

    enum Gesture : uint16_t {
        LeftDown = 1,
        LeftUp = 2, // a click
        LeftDoubleClick = 3,
        RightDown = 4,
        RightUp = 5,
        RightDoubleClick = 6,
        Enter = 7,
        Leave = 8,
    };
    enum Modifier : uint16_t {
        Ctrl = 0x10,
        Alt = 0x20,
        Shift = 0x40,
    };

    // Code -1 (0xFFFF: no gesture), filled by Read.
    VRSMouseTrigger();
    explicit VRSMouseTrigger(uint16_t code);

    // The code of a gesture made with the modifier bits of an input action
    // (1 Ctrl, 2 Alt, 4 Shift); other bits are not modifiers.
    static uint16_t MakeCode(Gesture gesture, uint32_t inputModifiers);

    void Read(VRSCompiledFile& file) override;
    // A mouse trigger with the same code.
    bool Matches(const VRSTrigger& other) const override;
    VRSMouseTrigger* Clone() const override;

    uint16_t GetMouseCode() const { return code; }

private:
    uint16_t code = 0xFFFF;
};
