/*
 * Copies a store-information action and reads its properties in stored order, base fields first;
 * moving one read would shift the values after it.
 */
#include "core/state/VRSStoreInfoObjectAction.h"

#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSStoreInfoObjectAction::~VRSStoreInfoObjectAction() = default;

VRSStoreInfoObjectAction* VRSStoreInfoObjectAction::Clone() const { return new VRSStoreInfoObjectAction(*this); }

void VRSStoreInfoObjectAction::ReadFields(VRSCompiledFile& file) {
    VRSObjectAction::ReadFields(file);
    ReadField(file, properties.sourceKind);
    properties.sourceText.ReadRequired(file);
    properties.targetFile.ReadRequired(file);
    ReadField(file, properties.askForFile);
    properties.targetVariable.ReadRequired(file);
    ReadField(file, properties.replace);
    // A record may end before these flags; false then means the publication's folder and a file
    // name taken literally.
    ReadOptionalField(file, properties.sourceInTemporaryFolder, false);
    ReadOptionalField(file, properties.targetInTemporaryFolder, false);
    ReadOptionalField(file, properties.sourceNamedByVariable, false);
    ReadOptionalField(file, properties.targetNamedByVariable, false);
}
