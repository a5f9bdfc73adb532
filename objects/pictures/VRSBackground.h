#pragma once
#include <cstdint>

#include <windows.h>

#include "objects/graphical/VRSGraphicalObject.h"

// Fills its rect with nothing, a solid colour or a gradient between two
// colours, and draws its children over it: the usual first object of a page
// or a frame. On 8-bit and 16-bit canvases the gradient is worked out pixel
// by pixel with the rounding error carried along each row, so that it shows
// no bands; deeper canvases take it as lines.
class VRSBackground : public VRSGraphicalObject {
public:
    enum FillKind : uint8_t { FillNone = 0, FillSolid = 1, FillGradient = 2 };
    // Where the gradient runs from colour 1 to colour 2.
    enum Direction : uint8_t {
        TopToBottom = 0,
        LeftToRight = 1,
        FromTopLeft = 2,  // diagonal, from the top left corner
        FromTopRight = 3, // diagonal, from the top right corner
    };

    // The graphical record (stretched both ways, as it starts), then the fill: its kind
    // (u8), colour 1 for a solid or gradient fill, then colour 2 and the
    // direction (u8) for a gradient. Each field the record lacks takes its
    // first value.
    class VRSBackgroundProperties : public VRSGraphicalObjectProperties {
    public:
        void Read(VRSCompiledFile& file) override;
        VRSObjectProperties* Clone() const override { return CloneOf(*this); }
        void CopyFrom(const VRSObjectProperties& other) override;

        uint32_t fillKind = FillNone;
        COLORREF colour1 = RGB(255, 255, 255);
        COLORREF colour2 = RGB(255, 255, 255);
        uint32_t direction = FromTopLeft;
    };

    using VRSGraphicalObject::VRSGraphicalObject;

    // The fill over the rect, then the children.
    void DrawContent(const VRSRect& area, VRSDrawContext& canvas) override;
    // A fill has no picture to map to a palette.
    bool CanDrawAtDepth(int32_t) override { return true; }
    bool IsEmpty(bool withChildren) override;
    // A solid fill is cheap to redraw wherever it moves: it keeps no surface
    // for moving unless a picture in it would have to be drawn again.
    void ComputeFlags() override;

    virtual const VRSBackgroundProperties& GetBackgroundProperties() const = 0;

    // Fills within the repaint rect as the object rect asks. A solid colour
    // that the device can only dither is filled over the whole object rect,
    // so that the dither pattern stays where the object is.
    static void FillBackground(VRSDrawContext& canvas, uint32_t kind, const VRSRect& objectRect,
                               const VRSRect& repaintRect, COLORREF colour1, COLORREF colour2, uint32_t direction);

private:
    // An image among the children that draws something.
    bool HasImageChildToDraw();
};
