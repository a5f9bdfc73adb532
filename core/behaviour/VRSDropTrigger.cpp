#include "core/behaviour/VRSDropTrigger.h"

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSDropTrigger::VRSDropTrigger() : VRSTrigger(ClassCode, 0) {}

VRSDropTrigger::VRSDropTrigger(const VRSObjectCode& dropped) : VRSTrigger(ClassCode, 0), dropped(dropped) {}

void VRSDropTrigger::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSRecordKeyLength, false, true);
    ReadField(file, dropped);
}

bool VRSDropTrigger::Matches(const VRSTrigger& other) const {
    const auto* drop = dynamic_cast<const VRSDropTrigger*>(&other);
    return drop && drop->dropped == dropped;
}

VRSDropTrigger* VRSDropTrigger::Clone() const { return new VRSDropTrigger(*this); }
