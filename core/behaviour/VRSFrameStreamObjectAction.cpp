#include "core/behaviour/VRSFrameStreamObjectAction.h"

#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSFrameStreamObjectAction::~VRSFrameStreamObjectAction() = default;

VRSFrameStreamObjectAction* VRSFrameStreamObjectAction::Clone() const {
    return new VRSFrameStreamObjectAction(*this);
}

void VRSFrameStreamObjectAction::ReadFields(VRSCompiledFile& file) {
    VRSObjectAction::ReadFields(file);
    ReadOptionalField(file, slideIndex, 0);
}
