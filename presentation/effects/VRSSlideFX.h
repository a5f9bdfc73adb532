#pragma once
#include <cstdint>
#include <memory>

#include <windows.h>

#include "core/publication/VRSFXProperties.h"
#include "presentation/effects/VRSTimedFX.h"

// "Slide": the new picture slides in from a side or corner and pushes the
// old one out before it. Each step scrolls what the surface shows and draws
// only the strip it uncovers, so it never runs modally.
class VRSSlideFX : public VRSTimedFX {
public:
    struct SlideFields {
        int32_t dx = 0; // the direction factors
        int32_t dy = 0;
        int32_t duration = 500; // ms
        bool operator==(const SlideFields&) const = default;
    };

    class SlideFXProperties : public VRSFXRecord<SlideFXProperties, SlideFields> {
    public:
        static constexpr VRSClassCode ClassCode = MakeClassCode(3, 27);

        void Read(VRSCompiledFile& file) override;
    };

    // The record that VRSTimedFX::Create takes the fields from.
    using Properties = SlideFXProperties;

    VRSSlideFX(const SlideFXProperties::Fields& fields, VRSBitmapObjectSurface* newImage,
               VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify);

    bool SupportsModal(bool) const override { return false; }
    void Draw(const VRSRect& source, const VRSRect& destination) override;
    POINT GetNewOffset() const { return newOffset; }
    POINT GetOldOffset() const { return oldOffset; }

protected:
    void Prepare() override;
    int32_t StepCount() override { return stepTotal; }
    int32_t StepIncrement() override { return stepTotal / 30 + 1; }
    void DrawStep(int32_t step) override;

private:
    // The new picture's offset at k of the step total, and the old one's that follows from it.
    void SetOffsets(int64_t k);
    // The part of the rect that the image, at the offset, covers in the
    // destination, drawn.
    void DrawShifted(VRSBitmapObjectSurface* image, POINT offset, const VRSRect& source,
                     const VRSRect& destination) const;

    int32_t dx;
    int32_t dy;
    VRSRect rect;
    int32_t stepTotal = 0;
    POINT newOffset = {0, 0};
    POINT oldOffset = {0, 0};
};
