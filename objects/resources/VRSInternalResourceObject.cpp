/*
 * Reads, copies and registers resources that are named by a stored identifier. The record's
 * identifier gives the kind and goes to the resource manager with the preload key and priority.
 */
#include "objects/resources/VRSInternalResourceObject.h"

#include "core/resources/VRSResourceManager.h"
#include "vrsfile/VRSCompiledFile.h"

void VRSInternalResourceObject::VRSInternalResourceObjectProperties::Read(VRSCompiledFile& file) {
    identifier.Read(file);
    // Set rather than read, so registration passes on priority 0 unless the record is changed
    // later.
    preloadPriority = 0;
    readFlag = 1;
}

void VRSInternalResourceObject::VRSInternalResourceObjectProperties::CopyFrom(const VRSObjectProperties& other) {
    VRSResourceObjectProperties::CopyFrom(other);
    // A record of another type leaves the identifier as it was.
    if (const auto* record = dynamic_cast<const VRSInternalResourceObjectProperties*>(&other))
        identifier = record->identifier;
}

int32_t VRSInternalResourceObject::GetIdentifierKind() const { return GetInternalResourceProperties().identifier.type; }

uint32_t VRSInternalResourceObject::RegisterResource(VRSResourceManager& manager, uint32_t blockSize) {
    const VRSInternalResourceObjectProperties& record = GetInternalResourceProperties();
    return manager.AddInternal(record.identifier, FirstPreloadKey(record), uint32_t(record.preloadPriority),
                               blockSize);
}
