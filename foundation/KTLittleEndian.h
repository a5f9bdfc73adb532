#pragma once
#include <cstdint>

// Integers as the publication format stores them: little-endian, whatever the
// host's own order.
inline uint16_t LoadLittleEndian16(const uint8_t* bytes) { return uint16_t(bytes[0] | bytes[1] << 8); }

inline uint32_t LoadLittleEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

inline void StoreLittleEndian16(uint8_t* bytes, uint16_t value) {
    bytes[0] = uint8_t(value);
    bytes[1] = uint8_t(value >> 8);
}

inline void StoreLittleEndian32(uint8_t* bytes, uint32_t value) {
    StoreLittleEndian16(bytes, uint16_t(value));
    StoreLittleEndian16(bytes + 2, uint16_t(value >> 16));
}
