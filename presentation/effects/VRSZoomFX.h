#pragma once
#include <cstdint>

#include "core/publication/VRSFXProperties.h"
#include "presentation/effects/VRSKeptStretch.h"
#include "presentation/effects/VRSTimedFX.h"

// "Zoom": a rectangle grows from an anchor of the rect, a corner, an edge's
// middle or the centre. Without stretch the whole new picture shows shrunk
// into it over the old one; with stretch the new picture starts enlarged
// around the anchor and shrinks to its own size as the rectangle grows.
class VRSZoomFX : public VRSTimedFX {
public:
    struct ZoomFields {
        int32_t duration = 500; // ms
        uint8_t flags = CentreX | CentreY;
        bool operator==(const ZoomFields&) const = default;
    };

    // Both fields may be missing from the file: the duration then is 1000 ms.
    class ZoomFXProperties : public VRSFXRecord<ZoomFXProperties, ZoomFields> {
    public:
        static constexpr VRSClassCode ClassCode = MakeClassCode(3, 28);

        void Read(VRSCompiledFile& file) override;
    };

    // Bits 0-1 the vertical anchor, bits 2-3 the horizontal one, bit 4 stretch.
    enum Flags : uint8_t {
        CentreY = 0x01,
        Bottom = 0x02,
        CentreX = 0x04,
        Right = 0x08,
        Stretch = 0x10,
    };

    using Properties = ZoomFXProperties;

    VRSZoomFX(const ZoomFXProperties::Fields& fields, VRSBitmapObjectSurface* newImage,
              VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify);

    void Draw(const VRSRect& source, const VRSRect& destination) override;

    // The zoom rectangle of step k, at the anchor.
    VRSRect ZoomRect(int32_t k) const;
    // What of the new picture shows at the current step over the rect:
    // with stretch, the part of it that is enlarged over the rect; without,
    // the part that shrinks into the zoom rectangle's part of the rect.
    VRSRect MapToNewPicture(const VRSRect& area) const;
    int32_t GetCurrentStep() const { return currentStep; }

protected:
    void Prepare() override;
    int32_t StepCount() override { return stepTotal; }
    int32_t StepIncrement() override { return 5; }
    void DrawStep(int32_t step) override;

private:
    // The zoom rectangle of that size at the anchor.
    VRSRect Anchored(int32_t width, int32_t height) const;
    // The new picture's source rect stretched onto the destination.
    void DrawNew(const VRSRect& source, const VRSRect& destination);

    uint8_t flags;
    VRSRect rect;
    int32_t stepTotal = 0;
    int32_t currentStep = 0;
    VRSRect previousZoom;
    VRSKeptStretch stretch;
};
