#pragma once
#include <cstdint>

// Integers as the publication format stores them: little-endian, whatever the
// host's own order.
inline uint32_t LoadLittleEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}
