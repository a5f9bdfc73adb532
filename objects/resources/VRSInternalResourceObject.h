#pragma once
#include <cstdint>

#include "core/resources/VRSInternalResourceIdentifier.h"
#include "core/tree/VRSResourceObject.h"

// A resource object whose bytes are stored in a top-level slot of the
// publication file.
class VRSInternalResourceObject : public VRSResourceObject {
public:
    // The slot and type of the stored resource.
    class VRSInternalResourceObjectProperties : public VRSResourceObject::VRSResourceObjectProperties {
    public:
        // In the object's data: the slot (i32) and the type (u8), both
        // required; a stored resource always has preload priority 0.
        void Read(VRSCompiledFile& file) override;
        VRSObjectProperties* Clone() const override { return CloneOf(*this); }
        void CopyFrom(const VRSObjectProperties& other) override;

        VRSInternalResourceIdentifier identifier;
    };

    using VRSResourceObject::VRSResourceObject;

    int32_t GetIdentifierKind() const override;
    virtual const VRSInternalResourceObjectProperties& GetInternalResourceProperties() const = 0;

protected:
    uint32_t RegisterResource(VRSResourceManager& manager, uint32_t blockSize) override;
};
