#pragma once
#include <cstdint>

class VRSFile;

// The first four stored bytes of an object code, (class index << 16) | category.
// It selects a constructor in the class registry and keys the folder of a record.
using VRSClassCode = uint32_t;

constexpr VRSClassCode MakeClassCode(uint16_t category, uint16_t classIndex) {
    return (static_cast<uint32_t>(classIndex) << 16) | category;
}

// Key lengths of folders: an object's folder is keyed by its whole code, a
// record's by its class code; 0 opens the next entry whatever its key.
constexpr int VRSObjectKeyLength = 8;
constexpr int VRSRecordKeyLength = 4;
constexpr int VRSNextEntryKeyLength = 0;

// The identity of every stored thing. All three fields -1 is "none".
struct VRSObjectCode {
    static constexpr int StoredSize = 8;

    uint16_t category = 0xFFFF;
    uint16_t classIndex = 0xFFFF;
    int32_t instance = -1;

    constexpr VRSObjectCode() = default;
    constexpr VRSObjectCode(uint16_t category, uint16_t classIndex, int32_t instance)
        : category(category), classIndex(classIndex), instance(instance) {}
    // Category from the low 16 bits of the class code, class index from the high.
    static constexpr VRSObjectCode FromClassCode(VRSClassCode classCode, int32_t instance) {
        return VRSObjectCode(static_cast<uint16_t>(classCode & 0xFFFF), static_cast<uint16_t>(classCode >> 16),
                             instance);
    }
    static constexpr VRSObjectCode None() { return VRSObjectCode(); }

    constexpr VRSClassCode GetClassCode() const { return MakeClassCode(category, classIndex); }
    constexpr bool IsNone() const { return *this == None(); }

    constexpr bool operator==(const VRSObjectCode& other) const {
        return category == other.category && classIndex == other.classIndex && instance == other.instance;
    }
    constexpr bool operator!=(const VRSObjectCode& other) const { return !(*this == other); }

    // The stored form: the three fields little-endian, in declaration order.
    // It is also the key of the object's folder (its first four bytes the
    // key of a record's folder).
    void ToBytes(uint8_t (&bytes)[StoredSize]) const;
    static VRSObjectCode FromBytes(const uint8_t (&bytes)[StoredSize]);

    // Reads the stored form as one field of a record.
    void Read(VRSFile& file);
};
