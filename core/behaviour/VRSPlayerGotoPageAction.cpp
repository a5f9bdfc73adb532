#include "core/behaviour/VRSPlayerGotoPageAction.h"

#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSPlayerGotoPageAction::VRSPlayerGotoPageAction(VRSClassCode classCode, int32_t instance)
    : VRSObjectAction(classCode, instance) {}

VRSPlayerGotoPageAction::~VRSPlayerGotoPageAction() = default;

VRSPlayerGotoPageAction* VRSPlayerGotoPageAction::Clone() const { return new VRSPlayerGotoPageAction(*this); }

void VRSPlayerGotoPageAction::ReadFields(VRSCompiledFile& file) {
    VRSObjectAction::ReadFields(file);
    ReadField(file, viewSelector);
    ReadField(file, target);
}
