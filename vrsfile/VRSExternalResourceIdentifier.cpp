#include "vrsfile/VRSExternalResourceIdentifier.h"

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

VRSExternalResourceIdentifier::VRSExternalResourceIdentifier(const char* path, int16_t location, uint8_t resourceType)
    : location(location), path(path), resourceType(resourceType) {}

VRSExternalResourceIdentifier::~VRSExternalResourceIdentifier() = default;

bool VRSExternalResourceIdentifier::Equals(const VRSExternalResourceIdentifier& other) const {
    return path == other.path && location == other.location && resourceType == other.resourceType;
}

void VRSExternalResourceIdentifier::Assign(const VRSExternalResourceIdentifier& other) {
    path = other.path;
    location = other.location;
    resourceType = other.resourceType;
}

void VRSExternalResourceIdentifier::Read(VRSCompiledFile& file) {
    VRSFolderScope scope(file);
    scope.Open(VRSObjectCode::None(), VRSNextEntryKeyLength, false, true);
    ReadField(file, path);
    ReadField(file, location);
    ReadOptionalField(file, resourceType, 0);
}
