#include "core/resources/VRSInternalResourceIdentifier.h"

#include "foundation/VRSRecordFields.h"

void VRSInternalResourceIdentifier::Read(VRSFile& file) {
    uint8_t storedType = 0;
    ReadField(file, id);
    ReadField(file, storedType);
    type = storedType;
}
