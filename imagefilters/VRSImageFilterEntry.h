#pragma once
#include <cstdint>

#include <windows.h>

// One picture of a filter's result list: a fixed-size byte-packed record,
// filled by FilterSetImage. Its picture and mask are packed DIBs in movable
// global memory that belong to whoever takes them out of the list.

#pragma pack(push, 1)

struct VRSImageFilterEntry {
    uint8_t reserved1[260];
    HGLOBAL picture;
    uint32_t secondPicture; // always 0
    int32_t values1[2];     // 0, 0
    int32_t width;
    int32_t height;
    int32_t values2[2]; // 1, 0
    uint8_t values3[2]; // 255, 0
    uint8_t reserved2;
    HGLOBAL mask; // alpha or mask DIB, or 0
    int32_t values4[2]; // 0, 0
    int32_t maskWidth;
    int32_t maskHeight;
    uint8_t reserved3[54];
};

#pragma pack(pop)

static_assert(sizeof(VRSImageFilterEntry) == 369);
