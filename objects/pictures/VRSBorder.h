#pragma once
#include <cstdint>
#include <memory>

#include <windows.h>

#include "graphics/VRSGfxImage.h"
#include "objects/graphical/VRSGraphicalObject.h"

// A frame line around the object's rect: a plain or rounded outline, three
// bands, a shaded band, an ellipse, the outline of a picture, or raised and
// sunken edges. The rounded, elliptic and picture styles also cut their
// shape out of the parent's mask, so that what of the parent lies outside
// the shape is transparent: that is how a frame or a picture gets rounded
// corners. Text objects lay their text out in a child border's inner rect.
class VRSBorder : public VRSGraphicalObject {
public:
    enum Style : uint32_t {
        NoBorder = 0,
        Outline = 1,
        TripleBand = 2,
        ShadedBand = 3,
        EllipseOutline = 4,
        PictureOutline = 5,
        RaisedEdges = 100,
        SunkenEdges = 101,
    };

    // The graphical record (stretched both ways, as it starts), then seven
    // fields that older files may lack, each with its own missing-field
    // default: style 0, width 0, radius 0, colour 1 black, colour 2 black,
    // opacity 256, no picture.
    class VRSBorderProperties : public VRSGraphicalObjectProperties {
    public:
        void Read(VRSCompiledFile& file) override;
        VRSObjectProperties* Clone() const override { return CloneOf(*this); }
        void CopyFrom(const VRSObjectProperties& other) override;

        uint32_t style = NoBorder;
        int16_t width = 1;
        // Of the corners of styles 1 to 3.
        int16_t radius = 0;
        COLORREF colour1 = RGB(255, 255, 255);
        COLORREF colour2 = RGB(0, 0, 0);
        // Of the edges of styles 100 and 101: 256 draws them solid, less
        // tints the parent toward their colours.
        uint16_t edgeOpacity = Opaque;
        // Style 5: the resource child whose picture gives the outline.
        VRSObjectCode picture{0, 0, 0};
    };

    using VRSGraphicalObject::VRSGraphicalObject;
    // The graphical copy; a copy makes its picture when it draws.
    VRSBorder(const VRSBorder& other);
    ~VRSBorder() override;

    // The graphical one; then the border picture goes.
    void EndPageInstance(bool active) override;
    // The border, then the children; the record's own image is not drawn.
    void DrawContent(const VRSRect& area, VRSDrawContext& canvas) override;
    // Not empty with a style, or as the graphical object is.
    bool IsEmpty(bool withChildren) override;
    // Never opaque, always masked, never kept for moving; a parent whose
    // mask the border cuts gets a mask and a surface of its own.
    void ComputeFlags() override;

    // The style's drawing, clipped to the area; the rect is the object's.
    virtual void DrawBorder(const VRSRect& area, VRSDrawContext& canvas);
    virtual const VRSBorderProperties& GetBorderProperties() const = 0;

    // The area inside the border: the rect less the width on each side,
    // then less what the rounded corners or the ellipse take, so that it
    // lies wholly inside them.
    void GetInnerRect(VRSRect& inner) const;

private:
    // Whether the style may cut the parent's mask, which the parent then
    // must have.
    bool AsksParentForMask() const;
    void DrawPictureOutline(VRSDrawContext& canvas, const VRSRect& area);
    // The picture the picture field names among the children, made for
    // the rect; null when there is none.
    std::unique_ptr<VRSGfxImage> MakePicture(const VRSRect& rect);

    std::unique_ptr<VRSGfxImage> picture;
};
