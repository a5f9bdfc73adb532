/*
 * Reads a stored trigger from its folder and compares it with one built at run time. The default
 * constructor makes an empty trigger for Read to fill; the other one makes a complete trigger.
 */
#include "core/behaviour/VRSSynchronizationTrigger.h"

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSSynchronizationTrigger::VRSSynchronizationTrigger() : VRSTrigger(ClassCode, 0) {}

VRSSynchronizationTrigger::VRSSynchronizationTrigger(uint32_t notice, const VRSObjectCode& source)
    : VRSTrigger(ClassCode, 0), notice(notice), source(source) {}

void VRSSynchronizationTrigger::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSRecordKeyLength, false, true);
    ReadField(file, notice);
    ReadField(file, source);
}

bool VRSSynchronizationTrigger::Matches(const VRSTrigger& other) const {
    // The cast gives null for a trigger of another class, which then does not match.
    const auto* synchronization = dynamic_cast<const VRSSynchronizationTrigger*>(&other);
    return synchronization && synchronization->source == source && synchronization->notice == notice;
}

VRSSynchronizationTrigger* VRSSynchronizationTrigger::Clone() const {
    return new VRSSynchronizationTrigger(*this);
}
