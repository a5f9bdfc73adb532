#pragma once
// The colours that blends and tints of 24-bit pixels give, worked out
// channel by channel from their rules, for tests to expect; a weight is the
// share of the source (or the tint colour) out of 256.
//
//   Blended(White, Black, 128, BlendForm::Plain) == RGB(127, 127, 127)
//   Tinted(White, Black, 0) == RGB(254, 254, 254)    // the pixel keeps 255 - w
//   ObjectWeight(128) == 126                         // opacity 128, copied as it is
#include <cstdint>

#include <windows.h>

// The MMX form rounds the sum of both shares once; the plain one rounds each
// share down on its own, so it can come out one lower.
enum class BlendForm { Plain, MMX };

// The form that this processor gives the player, which asks the same question at start.
inline BlendForm ProcessorBlendForm() {
    return IsProcessorFeaturePresent(PF_MMX_INSTRUCTIONS_AVAILABLE) ? BlendForm::MMX : BlendForm::Plain;
}

namespace ColourMixingDetail {

template <class Mix>
COLORREF PerChannel(COLORREF a, COLORREF b, Mix mix) {
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

} // namespace ColourMixingDetail

inline COLORREF Blended(COLORREF source, COLORREF target, int32_t weight, BlendForm form) {
    return ColourMixingDetail::PerChannel(source, target, [&](int32_t s, int32_t d) {
        if (form == BlendForm::MMX)
            return (s * weight + d * (256 - weight)) >> 8;
        return ((d * (256 - weight)) >> 8) + ((s * weight) >> 8);
    });
}

inline COLORREF Tinted(COLORREF pixel, COLORREF colour, int32_t weight) {
    return ColourMixingDetail::PerChannel(pixel, colour, [&](int32_t p, int32_t c) {
        return (((255 - weight) * p) >> 8) + weight * c / 256;
    });
}

// The blend weight of an object of the opacity (0 to 256) that is copied
// with no transparency of its caller: (255 - (256 - opacity)) x 255 / 256.
inline int32_t ObjectWeight(int32_t opacity) {
    return (255 - (256 - opacity)) * 255 / 256;
}
