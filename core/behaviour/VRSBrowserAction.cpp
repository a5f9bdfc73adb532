#include "core/behaviour/VRSBrowserAction.h"

#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSBrowserAction::VRSBrowserAction(VRSClassCode classCode, int32_t instance) : VRSObjectAction(classCode, instance) {}

VRSBrowserAction::~VRSBrowserAction() = default;

VRSBrowserAction* VRSBrowserAction::Clone() const { return new VRSBrowserAction(*this); }

void VRSBrowserAction::ReadFields(VRSCompiledFile& file) {
    VRSObjectAction::ReadFields(file);
    ReadField(file, properties.command);
    properties.address.ReadRequired(file);
    uint8_t mode = 0;
    ReadOptionalField(file, mode, 0);
    properties.addressMode = mode;
}
