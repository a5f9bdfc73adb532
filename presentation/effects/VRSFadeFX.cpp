#include "presentation/effects/VRSFadeFX.h"

#include <algorithm>

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "graphics/VRSBitmapObjectSurface.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSMemoryCanvas.h"
#include "vrsfile/VRSCompiledFile.h"

void VRSFadeFX::FadeFXProperties::Read(VRSCompiledFile& file) {
    VRSFolderScope folder(file);
    folder.Open(GetCode(), VRSRecordKeyLength, false, true);
    ReadField(file, fields.duration);
    ReadField(file, fields.steps);
    ReadOptionalField(file, fields.colour, CrossFade);
}

VRSFadeFX::VRSFadeFX(const FadeFXProperties::Fields& fields, VRSBitmapObjectSurface* newImage,
                     VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify)
    : VRSTimedFX(newImage, oldImage, notify), steps(std::max<int32_t>(fields.steps, 0)), colour(fields.colour) {
    SetDuration(uint32_t(std::max<int32_t>(fields.duration, 0)));
}

void VRSFadeFX::DrawStep(int32_t step) {
    current = step;
    InvalidateInParent(GetRect());
}

// A cross-fade lays the new picture ever more opaquely over the old one. A
// fade through a colour tints the old picture toward it in the first half,
// up to the solid colour, and lets the new one out of it in the second.
// Without steps every step shows the final state.
VRSFadeFX::Mix VRSFadeFX::MixAt(int32_t b, int32_t steps, int32_t colour) {
    Mix mix;
    if (steps <= 0) {
        mix.newUnder = true;
        return mix;
    }
    if (colour == CrossFade) {
        const int32_t t = 255 - b * 256 / steps;
        if (t != 255)
            mix.newTransparency = std::max(t, 0);
        return mix;
    }
    const int32_t half = steps / 2;
    if (b > half) {
        mix.newUnder = true;
        mix.tint = 255 - (b - half) * 256 / (steps - half);
    } else {
        mix.tint = half ? b * 256 / half : 0;
    }
    return mix;
}

// The mix is made off-screen and then copied: blending and tinting need
// pixel access, which a view's window does not give. Without an old image
// the old picture is what the surface shows now.
void VRSFadeFX::Draw(const VRSRect& source, const VRSRect& destination) {
    VRSDrawContext* target = NotifyCanvas();
    if (!target || destination.GetWidth() <= 0 || destination.GetHeight() <= 0)
        return;
    const Mix mix = MixAt(IsReversed() ? steps - current : current, steps, colour);
    VRSMemoryCanvas scratch(nullptr, destination.GetWidth(), destination.GetHeight());
    VRSDrawContext& canvas = scratch.GetCanvas();
    canvas.SetOrigin(destination.left, destination.top);
    VRSBitmapObjectSurface* under = mix.newUnder ? NewImage() : OldImage();
    if (under)
        under->DrawTo(source, destination, nullptr, &canvas, 0);
    else
        target->CopyTo(canvas, nullptr, destination, destination);
    if (mix.newTransparency >= 0 && NewImage())
        NewImage()->DrawTo(source, destination, nullptr, &canvas, mix.newTransparency);
    if (mix.tint > 255) {
        canvas.SetPen(COLORREF(colour));
        canvas.SetBrush(COLORREF(colour));
        canvas.Rectangle(destination);
    } else if (mix.tint >= 1) {
        canvas.Tint(destination, COLORREF(colour), int16_t(mix.tint));
    }
    canvas.CopyTo(*target, nullptr, destination, destination);
}
