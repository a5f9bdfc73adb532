/*
 * Copies a video action and reads its two values after the base fields; the first value is stored
 * ahead of the second.
 */
#include "core/behaviour/VRSVideoObjectAction.h"

#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSVideoObjectAction::~VRSVideoObjectAction() = default;

VRSVideoObjectAction* VRSVideoObjectAction::Clone() const { return new VRSVideoObjectAction(*this); }

void VRSVideoObjectAction::ReadFields(VRSCompiledFile& file) {
    VRSObjectAction::ReadFields(file);
    ReadOptionalField(file, first, Unset);
    ReadOptionalField(file, second, Unset);
}
