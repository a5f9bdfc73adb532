#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/publication/VRSFXProperties.h"
#include "presentation/effects/VRSMaskBitmap.h"
#include "presentation/effects/VRSTimedFX.h"

// "Pixel": the new picture shows through a mask that fills pixel by pixel
// (a dissolve over 16 x 16 cells, each pixel of a cell once in 256 steps),
// line by line (an interlace of every fourth column and row, in 8 steps) or
// in a sweep of single lines (columns, then rows, w + h steps). Modes from 3
// on draw nothing until the whole picture shows at the end.
class VRSPixelFX : public VRSTimedFX {
public:
    struct PixelFields {
        int32_t duration = 500; // ms
        uint8_t mode = Dissolve;
        bool operator==(const PixelFields&) const = default;
    };

    class PixelFXProperties : public VRSFXRecord<PixelFXProperties, PixelFields> {
    public:
        static constexpr VRSClassCode ClassCode = MakeClassCode(3, 11);

        void Read(VRSCompiledFile& file) override;
    };

    enum Mode : uint8_t { Dissolve = 0, Interlace = 1, Sweep = 2, Whole = 3 };
    static constexpr int32_t CellSize = 16;
    static constexpr int32_t CellSteps = CellSize * CellSize;

    // The record that VRSTimedFX::Create takes the fields from.
    using Properties = PixelFXProperties;

    VRSPixelFX(const PixelFXProperties::Fields& fields, VRSBitmapObjectSurface* newImage,
               VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify);

    // The dissolve draws pixels into a mask, so it cannot run modally.
    bool SupportsModal(bool) const override { return mode != Dissolve; }
    void Draw(const VRSRect& source, const VRSRect& destination) override;
    // The mask, origin at the rect's top-left; none when modal or before Start.
    VRSMaskBitmap* GetMask() const { return mask.get(); }
    // The dissolve's cells: across, and in all.
    int32_t GetCellsAcross() const { return cellsAcross; }
    int32_t GetCellCount() const { return int32_t(phases.size()); }

protected:
    void Prepare() override;
    int32_t StepCount() override { return stepTotal; }
    // Draws the steps from those drawn so far up to (not including) the target.
    void DrawStep(int32_t target) override;
    void Finish() override { phases.clear(); }

private:
    void DrawOne(int32_t step);
    void DissolveStep();
    void SweepStep();
    // One pixel-wide (or -high) strip of the rect revealed.
    void Reveal(const VRSRect& strip);

    uint8_t mode;
    VRSRect rect;
    int32_t drawn = 0;
    int32_t stepTotal = 0;
    std::vector<uint8_t> phases; // per dissolve cell, row by row
    int32_t cellsAcross = 0;
    int32_t columnPosition = 0;
    int32_t rowPosition = 0;
    bool sweepingColumns = true;
    std::unique_ptr<VRSMaskBitmap> mask;
};
