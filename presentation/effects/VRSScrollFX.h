#pragma once
#include <cstdint>
#include <memory>

#include <windows.h>

#include "core/publication/VRSFXProperties.h"
#include "presentation/effects/VRSTimedFX.h"

// "Scroll" (shown as "Scroll/Wipe"): the new picture comes in over the old
// one from a side or corner, standing still while its visible part grows
// (a wipe) or moving in with it (a scroll). Only page transitions run it
// modally.
class VRSScrollFX : public VRSTimedFX {
public:
    struct ScrollFields {
        int32_t dx = 0; // the direction factors, -1, 0 or 1
        int32_t dy = 0;
        int32_t duration = 500; // ms
        uint16_t wipe = 1;      // 0: the picture moves in
        bool operator==(const ScrollFields&) const = default;
    };

    class ScrollFXProperties : public VRSFXRecord<ScrollFXProperties, ScrollFields> {
    public:
        static constexpr VRSClassCode ClassCode = MakeClassCode(3, 9);

        void Read(VRSCompiledFile& file) override;
    };

    // The record that VRSTimedFX::Create takes the fields from.
    using Properties = ScrollFXProperties;

    VRSScrollFX(const ScrollFXProperties::Fields& fields, VRSBitmapObjectSurface* newImage,
                VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify);

    bool SupportsModal(bool page) const override { return page; }
    void Draw(const VRSRect& source, const VRSRect& destination) override;
    const VRSRect& GetVisiblePart() const { return visible; }
    POINT GetContentOffset() const { return content; }

protected:
    // The first step is drawn (or invalidated) here.
    void Prepare() override;
    int32_t StepCount() override { return stepTotal; }
    int32_t StepIncrement() override { return stepTotal / 30 + 1; }
    void DrawStep(int32_t step) override;

private:
    int32_t dx;
    int32_t dy;
    bool wipe;
    VRSRect rect;
    int32_t stepTotal = 0;
    VRSRect visible{0, 0, 0, 0};
    POINT content = {0, 0};
};
