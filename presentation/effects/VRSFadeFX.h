#pragma once
#include <cstdint>
#include <memory>

#include "core/publication/VRSFXProperties.h"
#include "presentation/VRSTimedFX.h"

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

    bool SupportsModal(bool) const override { return false; }
    void Draw(const VRSRect& source, const VRSRect& destination) override;
    // The mix at fade step b (counted from the old picture) of `steps`.
    static Mix MixAt(int32_t b, int32_t steps, int32_t colour);

protected:
    void Prepare() override { current = 0; }
    int32_t StepCount() override { return steps; }
    void DrawStep(int32_t step) override;

private:
    int32_t steps;
    int32_t colour;
    int32_t current = 0;
};
