#include "core/behaviour/VRSKeyboardTrigger.h"

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

uint16_t UpperCase(uint16_t key) { return key >= 'a' && key <= 'z' ? uint16_t(key - 'a' + 'A') : key; }

} // namespace

VRSKeyboardTrigger::VRSKeyboardTrigger() : VRSTrigger(ClassCode, 0) {}

VRSKeyboardTrigger::VRSKeyboardTrigger(uint16_t key) : VRSTrigger(ClassCode, 0), key(key) {}

void VRSKeyboardTrigger::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSRecordKeyLength, false, true);
    ReadField(file, key);
}

bool VRSKeyboardTrigger::Matches(const VRSTrigger& other) const {
    const auto* keyboard = dynamic_cast<const VRSKeyboardTrigger*>(&other);
    return keyboard && UpperCase(keyboard->key) == UpperCase(key);
}

VRSKeyboardTrigger* VRSKeyboardTrigger::Clone() const { return new VRSKeyboardTrigger(*this); }
