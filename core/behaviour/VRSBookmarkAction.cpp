#include "core/behaviour/VRSBookmarkAction.h"

#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSBookmarkAction::VRSBookmarkAction(VRSClassCode classCode, int32_t instance) : VRSObjectAction(classCode, instance) {}

VRSBookmarkAction::~VRSBookmarkAction() = default;

VRSBookmarkAction* VRSBookmarkAction::Clone() const { return new VRSBookmarkAction(*this); }

void VRSBookmarkAction::ReadFields(VRSCompiledFile& file) {
    VRSObjectAction::ReadFields(file);
    ReadField(file, storedPage);
}
