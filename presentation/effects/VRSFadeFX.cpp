#include "presentation/effects/VRSFadeFX.h"

#include <algorithm>

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "graphics/VRSBitmapObjectSurface.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSMemoryCanvas.h"
#include "graphics/VRSPixelKernels.h"
#include "graphics/VRSProcessorFeatures.h"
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

VRSFadeFX::~VRSFadeFX() = default;

VRSFadeFX::Mix VRSFadeFX::CurrentMix() const {
    return MixAt(IsReversed() ? steps - current : current, steps, colour);
}

// The mix is made off-screen and then copied: blending and tinting need
// pixel access, which a view's window does not give. Without an old image
// the old picture is what the surface shows now.
void VRSFadeFX::Draw(const VRSRect& source, const VRSRect& destination) {
    VRSDrawContext* target = NotifyCanvas();
    if (!target || destination.GetWidth() <= 0 || destination.GetHeight() <= 0)
        return;
    const Mix mix = CurrentMix();
    if (target->GetDeviceCaps(BITSPIXEL) <= 8) {
        DrawOnPalette(source, destination, mix);
        return;
    }
    if (!PreparePictures(destination, mix))
        return;
    DrawPictures(source, destination, mix);
    MixPictures(destination, mix);
    PresentMix(destination);
}

// The mask goes with the new picture's canvas from its start.
bool VRSFadeFX::PreparePictures(const VRSRect& destination, const Mix& mix) {
    if (destination.GetWidth() <= 0 || destination.GetHeight() <= 0 || !KeptUnder().Fit(destination, 32))
        return false;
    if (mix.newTransparency <= 0)
        return true;
    bool made = false;
    if (!KeptOver().Fit(destination, 32, &made) || !overMask.Fit(destination, 1))
        return false;
    if (made)
        KeptOver().GetCanvas().SetMaskDC(overMask.GetDC());
    return true;
}

// The picture the step shows opaquely: the old one from the surface to
// notify when there is no old image.
void VRSFadeFX::DrawUnder(VRSDrawContext& canvas, const VRSRect& source, const VRSRect& destination,
                          const Mix& mix) const {
    if (VRSBitmapObjectSurface* picture = mix.newUnder ? NewImage() : OldImage())
        picture->DrawTo(source, destination, nullptr, &canvas, 0);
    else if (VRSDrawContext* shown = NotifyCanvas())
        shown->CopyTo(canvas, nullptr, destination, destination);
}

void VRSFadeFX::FillWithColour(VRSDrawContext& canvas, const VRSRect& destination) const {
    canvas.SetPen(COLORREF(colour));
    canvas.SetBrush(COLORREF(colour));
    canvas.Rectangle(destination);
}

// An opaque new picture is copied straight over the one under.
void VRSFadeFX::DrawPictures(const VRSRect& source, const VRSRect& destination, const Mix& mix) {
    VRSDrawContext& under = KeptUnder().GetCanvas();
    DrawUnder(under, source, destination, mix);
    if (mix.newTransparency < 0 || !NewImage())
        return;
    if (mix.newTransparency == 0) {
        NewImage()->DrawTo(source, destination, nullptr, &under, 0);
        return;
    }
    VRSDrawContext& over = KeptOver().GetCanvas();
    over.ClearMask(destination);
    NewImage()->DrawTo(source, destination, nullptr, &over, 0);
}

// The new picture blends with the weight its image blends with at that
// transparency, where its mask is set.
void VRSFadeFX::MixPictures(const VRSRect& destination, const Mix& mix) {
    GdiFlush();
    const int32_t width = destination.GetWidth();
    if (mix.newTransparency > 0 && NewImage()) {
        const int32_t weight = 255 - mix.newTransparency;
        const VRSBlendForm form = VRSProcessorFeatures::HasMMX() ? VRSBlendForm::MMX : VRSBlendForm::Plain;
        for (int32_t y = 0; y < destination.GetHeight(); ++y) {
            uint8_t* to = KeptUnder().Row(y);
            const uint8_t* from = KeptOver().Row(y);
            VRSForEachRun(width, {overMask.Row(y), 0}, {}, [&](int32_t start, int32_t length) {
                VRSBlendRow32(to + 4 * start, from + 4 * start, length, weight, form);
            });
        }
    }
    if (mix.tint > 255) {
        FillWithColour(KeptUnder().GetCanvas(), destination);
    } else if (mix.tint >= 1) {
        for (int32_t y = 0; y < destination.GetHeight(); ++y)
            VRSTintRow32(KeptUnder().Row(y), width, COLORREF(colour), mix.tint);
    }
}

void VRSFadeFX::PresentMix(const VRSRect& destination) {
    if (VRSDrawContext* target = NotifyCanvas())
        KeptUnder().GetCanvas().CopyTo(*target, nullptr, destination, destination);
}

void VRSFadeFX::DrawOnPalette(const VRSRect& source, const VRSRect& destination, const Mix& mix) {
    VRSDrawContext* target = NotifyCanvas();
    VRSMemoryCanvas scratch(nullptr, destination.GetWidth(), destination.GetHeight());
    VRSDrawContext& canvas = scratch.GetCanvas();
    canvas.SetOrigin(destination.left, destination.top);
    DrawUnder(canvas, source, destination, mix);
    if (mix.newTransparency >= 0 && NewImage())
        NewImage()->DrawTo(source, destination, nullptr, &canvas, mix.newTransparency);
    if (mix.tint > 255)
        FillWithColour(canvas, destination);
    else if (mix.tint >= 1)
        canvas.Tint(destination, COLORREF(colour), int16_t(mix.tint));
    canvas.CopyTo(*target, nullptr, destination, destination);
}
