#pragma once
// The colour of a gradient's step: colour 1 plus step / steps of the way to
// colour 2, channel by channel, as backgrounds compute it.
//
//   Between(RGB(0, 0, 0), RGB(200, 100, 0), 1, 2) == RGB(100, 50, 0)
#include <cstdint>

#include <windows.h>

inline COLORREF Between(COLORREF from, COLORREF to, int64_t step, int64_t steps) {
    auto channel = [&](int shift) {
        const int64_t a = from >> shift & 0xFF;
        const int64_t b = to >> shift & 0xFF;
        return uint32_t(a + (b - a) * step / steps) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}
