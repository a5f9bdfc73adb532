/*
 * Reads, copies and registers resources that are named by an outside file's identifier. The record
 * supplies the kind, the path to resolve and the arguments for the resource manager.
 */
#include "objects/resources/VRSExternalResourceObject.h"

#include "core/app/VRSApp.h"
#include "core/resources/VRSResourceManager.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"
#include "vrsfile/VRSFileManager.h"

void VRSExternalResourceObject::VRSExternalResourceObjectProperties::Read(VRSCompiledFile& file) {
    identifier.Read(file);
    ReadOptionalField(file, preloadPriority, 0);
    readFlag = 1;
}

// The identifier is taken over only from a record of this type; with another type this one keeps
// its own.
void VRSExternalResourceObject::VRSExternalResourceObjectProperties::CopyFrom(const VRSObjectProperties& other) {
    VRSResourceObjectProperties::CopyFrom(other);
    if (const auto* record = dynamic_cast<const VRSExternalResourceObjectProperties*>(&other))
        identifier.Assign(record->identifier);
}

int32_t VRSExternalResourceObject::GetIdentifierKind() const {
    return GetExternalResourceProperties().identifier.resourceType;
}

// False without an application or a file manager, or when the path does not resolve.
bool VRSExternalResourceObject::GetFilePath(KTString& path) const {
    VRSApp* app = VRSGetApp();
    const VRSFileManager* fileManager = app ? app->GetFileManager() : nullptr;
    return fileManager && fileManager->ResolvePath(GetExternalResourceProperties().identifier, path);
}

// An empty path returns 0 before the manager is asked.
uint32_t VRSExternalResourceObject::RegisterResource(VRSResourceManager& manager, uint32_t blockSize) {
    const VRSExternalResourceObjectProperties& record = GetExternalResourceProperties();
    if (record.identifier.path.IsEmpty())
        return 0;
    return manager.AddExternal(record.identifier, FirstPreloadKey(record), uint32_t(record.preloadPriority),
                               blockSize);
}
