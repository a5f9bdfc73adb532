#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <windows.h>

#include "core/publication/VRSFXProperties.h"
#include "presentation/effects/VRSMaskBitmap.h"
#include "presentation/effects/VRSTimedFX.h"

// "Shape": the new picture shows through shapes that grow in every cell of
// a grid, circles, regular polygons or stars, turning as they grow when
// the record asks. A polygon encloses the circle of its growing box, so
// the shapes cover their cells at the end.
class VRSShapeFX : public VRSTimedFX {
public:
    struct ShapeFields {
        uint8_t shape = Circles;
        int16_t starRatio = 256;
        int16_t points = 5;
        int32_t columns = 1;
        int32_t rows = 1;
        int32_t rotation = 0; // degrees over the whole transition
        int32_t duration = 500; // ms
        bool operator==(const ShapeFields&) const = default;
    };

    // Every field may be missing from the file: the ratio then is 0 and the
    // duration 1000 ms, unlike a record made without reading.
    class ShapeFXProperties : public VRSFXRecord<ShapeFXProperties, ShapeFields> {
    public:
        static constexpr VRSClassCode ClassCode = MakeClassCode(3, 29);

        void Read(VRSCompiledFile& file) override;
    };

    enum Shape : uint8_t { Circles = 0, Polygons = 1, Stars = 2 };

    using Properties = ShapeFXProperties;

    // Points outside 0 .. 50 become 3, and so do 1 and 2, which make no
    // polygon; columns and rows outside 1 .. 100 become 1.
    VRSShapeFX(const ShapeFXProperties::Fields& fields, VRSBitmapObjectSurface* newImage,
               VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify);

    // The old picture, then the new one through the mask.
    void Draw(const VRSRect& source, const VRSRect& destination) override;

    int32_t GetPoints() const { return points; }
    int16_t GetStarRatio() const { return starRatio; }
    int32_t GetColumns() const { return columns; }
    int32_t GetRows() const { return rows; }
    // The box of the shapes of the last step, within the rect.
    const VRSRect& GetShapesBox() const { return previousBox; }
    // The corners of the first cell's polygon or star at the last step.
    const std::vector<POINT>& GetCorners() const { return corners; }
    VRSMaskBitmap* GetMask() const { return mask.get(); }

protected:
    void Prepare() override;
    int32_t StepCount() override { return stepTotal; }
    int32_t StepIncrement() override { return 5; }
    void DrawStep(int32_t step) override;

private:
    // The growing box of the first cell at step k.
    struct Growth {
        int32_t cx, cy;
        double diagonal;
        double angle; // degrees
    };
    Growth GrowthAt(int32_t k) const;
    // Draws the shapes in every cell; the first shape's box, before it is
    // spread over the grid.
    VRSRect DrawCircles(VRSDrawContext& canvas, const Growth& growth);
    VRSRect DrawCornered(VRSDrawContext& canvas, const Growth& growth);
    // Calls draw(dx, dy) for the offset of every cell from the first one.
    template <class DrawAt>
    void ForEachCell(DrawAt&& drawAt) const;

    uint8_t shape;
    int16_t starRatio;
    int32_t points;
    int32_t columns;
    int32_t rows;
    int32_t rotation;
    VRSRect rect;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t stepTotal = 0;
    VRSRect previousBox;
    std::vector<POINT> corners;
    std::unique_ptr<VRSMaskBitmap> mask;
};
