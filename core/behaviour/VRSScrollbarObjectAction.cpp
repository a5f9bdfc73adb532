#include "core/behaviour/VRSScrollbarObjectAction.h"

#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSScrollbarObjectAction::~VRSScrollbarObjectAction() = default;

VRSScrollbarObjectAction* VRSScrollbarObjectAction::Clone() const { return new VRSScrollbarObjectAction(*this); }

// A stored action that lacks its page ratio asks for the whole page.
void VRSScrollbarObjectAction::ReadFields(VRSCompiledFile& file) {
    VRSObjectAction::ReadFields(file);
    ReadOptionalField(file, scrollFlags, 0);
    ReadOptionalField(file, secondWord, 0);
    ReadOptionalField(file, position, 0.0);
    ReadOptionalField(file, page, 1.0);
}
