// objects/resources/: The resource objects of outside files and of stored resources (their base is in core/tree/).
// Start with VRSExternalResourceObject, then VRSInternalResourceObject.

#pragma once
#include <cstdint>

#include "core/tree/VRSResourceObject.h"
#include "vrsfile/VRSExternalResourceIdentifier.h"

// A resource object whose bytes lie in an outside file.
class VRSExternalResourceObject : public VRSResourceObject {
public:
    // The identifier of the outside file and its preload priority.
    class VRSExternalResourceObjectProperties : public VRSResourceObject::VRSResourceObjectProperties {
    public:
        // Inside the object's folder: the identifier's own keyless entry, then
        // the priority in the folder's data (0 when the record lacks it).
        void Read(VRSCompiledFile& file) override;
        VRSObjectProperties* Clone() const override { return CloneOf(*this); }
        void CopyFrom(const VRSObjectProperties& other) override;

        VRSExternalResourceIdentifier identifier;
    };

    using VRSResourceObject::VRSResourceObject;

    int32_t GetIdentifierKind() const override;
    // The identifier's path resolved by the application's file manager.
    bool GetFilePath(KTString& path) const override;
    virtual const VRSExternalResourceObjectProperties& GetExternalResourceProperties() const = 0;

protected:
    // Nothing for an empty path.
    uint32_t RegisterResource(VRSResourceManager& manager, uint32_t blockSize) override;
};
