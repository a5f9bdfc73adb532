#pragma once
// The colour of a gradient's step: colour 1 plus step / steps of the way to
// colour 2, channel by channel, as backgrounds compute it.
//
//   Between(RGB(0, 0, 0), RGB(200, 100, 0), 1, 2) == RGB(100, 50, 0)
#include <cstdint>

#include <windows.h>

inline COLORREF Between(COLORREF from, COLORREF to, int32_t step, int32_t steps) {
    auto channel = [&](int shift) {
        const int32_t a = int32_t(from >> shift & 0xFF);
        const int32_t b = int32_t(to >> shift & 0xFF);
        return uint32_t(a + (b - a) * step / steps) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}
