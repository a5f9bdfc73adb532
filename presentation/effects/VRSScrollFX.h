#pragma once
#include <cstdint>
#include <memory>

#include <windows.h>

#include "core/publication/VRSFXProperties.h"
#include "presentation/VRSTimedFX.h"

// "Scroll" (shown as "Scroll/Wipe"): the new picture comes in over the old
// one from a side or corner, standing still while its visible part grows
// (a wipe) or moving in with it (a scroll). Only page transitions run it
// modally.
class VRSScrollFX : public VRSTimedFX {
public:
    class ScrollFXProperties : public VRSFXProperties {
    public:
        static constexpr VRSClassCode ClassCode = MakeClassCode(3, 9);

        struct Fields {
            int32_t dx = 0; // the direction factors, -1, 0 or 1
            int32_t dy = 0;
            int32_t duration = 500; // ms
            uint16_t wipe = 1;      // 0: the picture moves in
            bool operator==(const Fields&) const = default;
        };

        ScrollFXProperties() : VRSFXProperties(ClassCode, 0) {}
        void Read(VRSCompiledFile& file) override;
        std::unique_ptr<VRSFXProperties> Clone() const override;
        bool Equals(const VRSFXProperties& other) const override;

        Fields fields;
    };

    static std::unique_ptr<VRSFX> Create(const VRSFXParams& parameters, VRSBitmapObjectSurface* newImage,
                                         VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify);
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
