#pragma once
#include <cstdint>
#include <memory>

#include "core/publication/VRSFXProperties.h"
#include "presentation/effects/VRSMaskBitmap.h"
#include "presentation/effects/VRSTimedFX.h"
#include "presentation/effects/VRSBlockOrder.h"

// "Block": the rect is cut into a grid of C columns and N rows, and the new
// picture shows cell by cell in one of the orders of VRSBlockOrder. Run
// modally, each cell is drawn as it comes; stepped, it is filled in the
// mask that the new picture shows through.
class VRSBlockFX : public VRSTimedFX {
public:
    struct BlockFields {
        int32_t columns = 10;
        int32_t rows = 10;
        int32_t duration = 500; // ms
        uint8_t order = VRSBlockOrder::Random;
        bool operator==(const BlockFields&) const = default;
    };

    // Also the jigsaw's record.
    class BlockFXProperties : public VRSFXRecord<BlockFXProperties, BlockFields> {
    public:
        static constexpr VRSClassCode ClassCode = MakeClassCode(3, 7);

        void Read(VRSCompiledFile& file) override;
    };

    using Properties = BlockFXProperties;

    VRSBlockFX(const BlockFXProperties::Fields& fields, VRSBitmapObjectSurface* newImage,
               VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify);

    // The old picture, then the new one through the mask when there is one.
    void Draw(const VRSRect& source, const VRSRect& destination) override;
    // The mask, origin at the rect's top-left; none when modal or before Start.
    VRSMaskBitmap* GetMask() const { return mask.get(); }
    // The grid as prepared: the record's, held within 1 .. the rect's width
    // and 1 .. its height.
    int32_t GetColumns() const { return columns; }
    int32_t GetRows() const { return rows; }

protected:
    void Prepare() override;
    int32_t StepCount() override { return columns * rows; }
    // Draws the cells from those drawn so far up to the target.
    void DrawStep(int32_t target) override;
    // The cell shown: drawn modally, else filled in the mask and presented.
    virtual void DrawCell(int32_t column, int32_t row);

    // The cell's rect: the rect divided as evenly as the grid allows.
    VRSRect CellRect(int32_t column, int32_t row) const;
    const VRSRect& Rect() const { return rect; }
    // A mask over the rect, transparent forward and opaque reversed.
    void MakeMask();

private:
    int32_t storedColumns;
    int32_t storedRows;
    uint8_t order;
    int32_t columns = 1;
    int32_t rows = 1;
    VRSRect rect;
    int32_t done = 0;
    VRSBlockOrder walk{1, 1, 0};
    std::unique_ptr<VRSMaskBitmap> mask;
};
