#include "core/behaviour/VRSGraphicalObjectAction.h"

#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSGraphicalObjectAction::VRSGraphicalObjectAction(VRSClassCode classCode, int32_t instance, const VRSRect* rect)
    : VRSObjectAction(classCode, instance) {
    if (rect)
        this->rect = *rect;
}

VRSGraphicalObjectAction::~VRSGraphicalObjectAction() = default;

VRSGraphicalObjectAction* VRSGraphicalObjectAction::Clone() const { return new VRSGraphicalObjectAction(*this); }

// Stored as rect then point, the other order from the fields in memory.
void VRSGraphicalObjectAction::ReadFields(VRSCompiledFile& file) {
    VRSObjectAction::ReadFields(file);
    rect.Read(file);
    ReadIntPair(file, x, y);
}
