/*
 * Copies a print action and fills it from its record, base fields first, then its own in stored
 * order.
 */
#include "core/behaviour/VRSPrinterAction.h"

#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSPrinterAction::VRSPrinterAction(VRSClassCode classCode, int32_t instance) : VRSObjectAction(classCode, instance) {}

VRSPrinterAction::~VRSPrinterAction() = default;

VRSPrinterAction* VRSPrinterAction::Clone() const { return new VRSPrinterAction(*this); }

void VRSPrinterAction::ReadFields(VRSCompiledFile& file) {
    VRSObjectAction::ReadFields(file);
    ReadField(file, printedPage);
    ReadField(file, flags);
    fileName.ReadRequired(file);
    // From here on a record may end: without the byte, the value is the 0 passed here.
    ReadOptionalField(file, inPublicationFolder, 0);
    ReadOptionalField(file, inTemporaryFolder, 0);
}
