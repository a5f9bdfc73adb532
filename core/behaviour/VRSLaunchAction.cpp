#include "core/behaviour/VRSLaunchAction.h"

#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSLaunchAction::VRSLaunchAction(VRSClassCode classCode, int32_t instance) : VRSObjectAction(classCode, instance) {}

VRSLaunchAction::~VRSLaunchAction() = default;

VRSLaunchAction* VRSLaunchAction::Clone() const { return new VRSLaunchAction(*this); }

void VRSLaunchAction::ReadFields(VRSCompiledFile& file) {
    VRSObjectAction::ReadFields(file);
    for (VRSString* text : {&properties.file, &properties.secondText, &properties.folder, &properties.parameters,
                            &properties.fifthText, &properties.location})
        text->ReadRequired(file);
    ReadField(file, properties.seventhByte);
    ReadField(file, properties.quitAfterLaunch);
}
