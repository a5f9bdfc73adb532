#include "core/behaviour/VRSMouseTrigger.h"

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

// Ctrl, Alt and Shift of an input action sit four bits below their places in
// the trigger code.
constexpr uint32_t InputModifierBits = 0x7;
constexpr int ModifierShift = 4;

} // namespace

VRSMouseTrigger::VRSMouseTrigger() : VRSTrigger(ClassCode, 0) {}

VRSMouseTrigger::VRSMouseTrigger(uint16_t code) : VRSTrigger(ClassCode, 0), code(code) {}

uint16_t VRSMouseTrigger::MakeCode(Gesture gesture, uint32_t inputModifiers) {
    return uint16_t(gesture | ((inputModifiers & InputModifierBits) << ModifierShift));
}

void VRSMouseTrigger::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSRecordKeyLength, false, true);
    ReadField(file, code);
}

bool VRSMouseTrigger::Matches(const VRSTrigger& other) const {
    const auto* mouse = dynamic_cast<const VRSMouseTrigger*>(&other);
    return mouse && mouse->code == code;
}

VRSMouseTrigger* VRSMouseTrigger::Clone() const { return new VRSMouseTrigger(*this); }
