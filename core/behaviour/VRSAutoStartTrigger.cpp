#include "core/behaviour/VRSAutoStartTrigger.h"

#include "foundation/VRSFolderScope.h"
#include "vrsfile/VRSCompiledFile.h"

VRSAutoStartTrigger::VRSAutoStartTrigger() : VRSTrigger(ClassCode, 0) {}

// The record's folder holds nothing to read; it is opened as every stored
// trigger opens its own.
void VRSAutoStartTrigger::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSRecordKeyLength, false, true);
}

bool VRSAutoStartTrigger::Matches(const VRSTrigger& other) const {
    return dynamic_cast<const VRSAutoStartTrigger*>(&other) != nullptr;
}

VRSAutoStartTrigger* VRSAutoStartTrigger::Clone() const { return new VRSAutoStartTrigger(*this); }
