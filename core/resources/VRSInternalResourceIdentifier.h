#pragma once
#include <cstdint>

class VRSFile;

// A resource stored in the publication file: the top-level slot that holds
// its bytes and its resource type code.
struct VRSInternalResourceIdentifier {
    static constexpr int32_t NoSlot = -1;

    int32_t id = NoSlot;
    int32_t type = 1;

    // The stored form inside a record: the slot (i32), then the type (u8);
    // both required.
    void Read(VRSFile& file);
    bool operator==(const VRSInternalResourceIdentifier& other) const = default;
};
