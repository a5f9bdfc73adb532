#include "foundation/VRSObjectCode.h"

#include "vrsfile/VRSFile.h"

void VRSObjectCode::ToBytes(uint8_t (&bytes)[StoredSize]) const {
    const uint32_t unsignedInstance = static_cast<uint32_t>(instance);
    bytes[0] = static_cast<uint8_t>(category);
    bytes[1] = static_cast<uint8_t>(category >> 8);
    bytes[2] = static_cast<uint8_t>(classIndex);
    bytes[3] = static_cast<uint8_t>(classIndex >> 8);
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<uint8_t>(unsignedInstance >> (8 * i));
}

VRSObjectCode VRSObjectCode::FromBytes(const uint8_t (&bytes)[StoredSize]) {
    uint32_t unsignedInstance = 0;
    for (int i = 0; i < 4; ++i)
        unsignedInstance |= static_cast<uint32_t>(bytes[4 + i]) << (8 * i);
    return VRSObjectCode(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)),
                         static_cast<uint16_t>(bytes[2] | (bytes[3] << 8)), static_cast<int32_t>(unsignedInstance));
}

void VRSObjectCode::Read(VRSFile& file) {
    uint8_t bytes[StoredSize];
    file.ReadExact(bytes, StoredSize);
    *this = FromBytes(bytes);
}
