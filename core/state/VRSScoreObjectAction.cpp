/*
 * Copies a scoring action and reads it from its record; the reads follow the stored order, so
 * swapping two would misread both values.
 */
#include "core/state/VRSScoreObjectAction.h"

#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSScoreObjectAction::~VRSScoreObjectAction() = default;

VRSScoreObjectAction* VRSScoreObjectAction::Clone() const { return new VRSScoreObjectAction(*this); }

void VRSScoreObjectAction::ReadFields(VRSCompiledFile& file) {
    VRSObjectAction::ReadFields(file);
    ReadField(file, flag);
    ReadField(file, points);
    variableName.ReadRequired(file);
}
