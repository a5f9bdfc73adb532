#pragma once
#include <cstdint>

#include "core/behaviour/VRSObjectAction.h"

// A key action a view hands to its objects (key down, key up, character):
// the virtual-key or character code and the key data of the window message.
// Never stored.
class VRSKeyboardObjectAction : public VRSObjectAction {
public:
    static constexpr VRSClassCode ClassCode = MakeClassCode(0, 0);

    // Key 0, key data 0.
    VRSKeyboardObjectAction() : VRSObjectAction(ClassCode, 0) {}
    VRSKeyboardObjectAction(const VRSKeyboardObjectAction& other) = default;
    ~VRSKeyboardObjectAction() override;

    VRSKeyboardObjectAction* Clone() const override;

    uint16_t GetKey() const { return key; }
    void SetKey(uint16_t code) { key = code; }
    // Repeat count, scan code and state bits, as the message gave them.
    uint32_t GetKeyData() const { return keyData; }
    void SetKeyData(uint32_t data) { keyData = data; }

private:
    uint16_t key = 0;
    uint32_t keyData = 0;
};
