#pragma once
// EffectProbe: an effect of the presentation's own kind over a page image
// of a given rect, whose steps a test draws one by one. The image is the
// screen buffer of a window-less view.
//
//   EffectProbe<VRSPixelFX> pixel({0, 0, 40, 20}, fields);
//   pixel.fx.Start(false);
//   pixel.fx.DrawStep(3);
//   MaskPicture(*pixel.fx.GetMask());
#include <string>

#include <windows.h>

#include "foundation/VRSRect.h"
#include "presentation/effects/VRSMaskBitmap.h"
#include "presentation/views/VRSScreenBuffer.h"
#include "tests/support/TestObjectView.h"

template <class FX>
class Stepped : public FX {
public:
    using FX::FX;
    using FX::DrawStep;
};

template <class FX>
struct EffectProbe {
    template <class Fields>
    EffectProbe(const VRSRect& rect, const Fields& fields)
        : view({.page = rect}), fx(fields, &view.Buffer(), nullptr, &view) {}

    TestObjectView view;
    Stepped<FX> fx;
};

// One character a pixel of the mask, rows ended by '\n': '#' white, '.' black.
inline std::string MaskPicture(const VRSMaskBitmap& mask) {
    std::string picture;
    for (int y = 0; y < mask.GetHeight(); ++y) {
        for (int x = 0; x < mask.GetWidth(); ++x)
            picture += GetPixel(mask.GetDC(), x, y) == RGB(255, 255, 255) ? '#' : '.';
        picture += '\n';
    }
    return picture;
}
