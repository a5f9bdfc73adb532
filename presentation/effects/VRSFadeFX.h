#pragma once
#include <cstdint>
#include <memory>

#include "core/publication/VRSFXProperties.h"
#include "presentation/effects/VRSKeptPicture.h"
#include "presentation/effects/VRSTimedFX.h"

// "Fade": a cross-fade from the old picture to the new one, or a fade from
// the old one to a solid colour and from the colour to the new one. It never
// runs modally.
class VRSFadeFX : public VRSTimedFX {
public:
    // The colour of a cross-fade, which fades through none.
    static constexpr int32_t CrossFade = -1;

    struct FadeFields {
        int16_t duration = 500; // ms
        int16_t steps = 8;
        int32_t colour = CrossFade; // the COLORREF faded through
        bool operator==(const FadeFields&) const = default;
    };

    class FadeFXProperties : public VRSFXRecord<FadeFXProperties, FadeFields> {
    public:
        static constexpr VRSClassCode ClassCode = MakeClassCode(3, 10);

        // The colour is the one field older records may lack.
        void Read(VRSCompiledFile& file) override;
    };

    // What a step shows: one picture opaquely, then either the new one at a
    // transparency or a tint of the colour over it.
    struct Mix {
        bool newUnder = false;        // the new picture opaquely, else the old one
        int32_t newTransparency = -1; // the new picture over it (0 opaque); -1 none
        int32_t tint = 0;             // toward the colour, out of 256; above 255 solid
        bool operator==(const Mix&) const = default;
    };

    // The record that VRSTimedFX::Create takes the fields from.
    using Properties = FadeFXProperties;

    VRSFadeFX(const FadeFXProperties::Fields& fields, VRSBitmapObjectSurface* newImage,
              VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify);
    ~VRSFadeFX() override;

    bool SupportsModal(bool) const override { return false; }
    void Draw(const VRSRect& source, const VRSRect& destination) override;
    // The mix at fade step b (counted from the old picture) of `steps`.
    static Mix MixAt(int32_t b, int32_t steps, int32_t colour);
    // The mix of the step drawn last.
    Mix CurrentMix() const;

    // The phases of Draw on screens of more than 256 colours, public so that
    // each can be timed on its own. The mix is made in off-screen 32-bit DIB
    // sections, whose pixels the pixel kernels reach directly and which the
    // screen's pictures copy into as they are: the picture under, which
    // becomes the mix, and the new picture with its mask, laid over it at a
    // transparency. They are kept from step to step while the rect keeps
    // its size. False when the rect is empty or they could not be made.
    bool PreparePictures(const VRSRect& destination, const Mix& mix);
    void DrawPictures(const VRSRect& source, const VRSRect& destination, const Mix& mix);
    void MixPictures(const VRSRect& destination, const Mix& mix);
    // The mix copied into the canvas of the surface to notify.
    void PresentMix(const VRSRect& destination);

protected:
    void Prepare() override { current = 0; }
    int32_t StepCount() override { return steps; }
    void DrawStep(int32_t step) override;

private:
    // On palette screens each mixed colour is mapped to the palette at once,
    // in a screen-compatible canvas, as the palette's own pixels are mixed.
    void DrawOnPalette(const VRSRect& source, const VRSRect& destination, const Mix& mix);
    void DrawUnder(VRSDrawContext& canvas, const VRSRect& source, const VRSRect& destination, const Mix& mix) const;
    // The solid colour faded through.
    void FillWithColour(VRSDrawContext& canvas, const VRSRect& destination) const;

    int32_t steps;
    int32_t colour;
    int32_t current = 0;
    VRSKeptPicture overMask;
};
