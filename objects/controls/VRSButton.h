#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include <windows.h>

#include "graphics/VRSGfxImage.h"
#include "objects/controls/VRSHotSpot.h"

// A hot spot drawn as a push button: a bevel in a face colour with light
// and dark edges and an optional black outline, and a picture for each of
// its looks. It looks pressed while a mouse button, or a key that its events
// answer, is held on it (the edges swap and its content moves down and right
// by the bevel width), and hovered while the pointer is over it. Its
// pictures are made from resource objects of its subtree while it is shown.
class VRSButton : public VRSHotSpot {
public:
    // A keyless entry of its own that holds the hot-spot record as its
    // first child entry and the button's fields, all required, in its data.
    class VRSButtonProperties : public VRSHotSpotProperties {
    public:
        // Button flags.
        static constexpr uint16_t Bevel = 0x01;
        static constexpr uint16_t Pictures = 0x02;
        static constexpr uint16_t HitTestUpPicture = 0x04;
        static constexpr uint16_t OffsetPicture = 0x08;
        static constexpr uint16_t Outline = 0x10;

        VRSButtonProperties();
        ~VRSButtonProperties() override;

        void Read(VRSCompiledFile& file) override;
        VRSObjectProperties* Clone() const override { return CloneOf(*this); }
        void CopyFrom(const VRSObjectProperties& other) override;

        uint16_t buttonFlags = Bevel | Outline;
        // Resource objects of the subtree for the up, pressed and hover looks.
        VRSObjectCode upPicture;
        VRSObjectCode pressedPicture;
        VRSObjectCode hoverPicture;
        COLORREF faceColour = RGB(192, 192, 192);
        // The top and left edges when up; the bottom and right ones when pressed.
        COLORREF lightColour = RGB(255, 255, 255);
        COLORREF darkColour = RGB(0, 0, 0);
        int16_t bevelWidth = 2;
    };

    enum Look : int16_t { Up = 1, Pressed = 2, Hover = 3 };

    using VRSHotSpot::VRSHotSpot;
    // The graphical copy, looking up.
    VRSButton(const VRSButton& other);
    ~VRSButton() override;

    virtual VRSButtonProperties& GetButtonProperties() = 0;

    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;
    // The pictures exist from the page start (or the show) of the button to
    // its hide (or the end of the page instance).
    void BeginPageInstance(VRSPageInstance& instance, bool active) override;
    void EndPageInstance(bool active) override;
    void Show(int32_t depth) override;
    void Hide(int32_t depth) override;

    void DrawContent(const VRSRect& area, VRSDrawContext& canvas) override;
    bool IsEmpty(bool withChildren) override;
    // Pictures that leave parts of the rect uncovered need a mask.
    void ComputeFlags() override;
    // An 8-bit surface refuses a deeper picture, or an 8-bit one in other
    // colours than the player's palette.
    bool CanDrawAtDepth(int32_t bits) override;
    bool IsEnabled() override { return look >= Up && look <= Hover; }
    // With its record's say, the transparent parts of the up picture let
    // the pointer through.
    bool HitTest(int32_t x, int32_t y) override;

    Look GetLook() const { return look; }

protected:
    void FireLeftDown(uint16_t modifiers) override;
    void FireLeftUp(uint16_t modifiers) override;
    void FireRightDown(uint16_t modifiers) override;
    void FireRightUp(uint16_t modifiers) override;
    void FireEnter(uint16_t modifiers) override;
    void FireLeave(uint16_t modifiers) override;
    void FireKeyDown(uint16_t key) override;
    void FireKeyUp(uint16_t key) override;

private:
    void SetLook(Look newLook);
    bool HandlesKey(uint16_t key);
    // Draws the outline, the edges and the face; the rect's content then
    // moves when pressed.
    void DrawBevel(VRSDrawContext& canvas);
    // The record's bevel width as drawn in the rect: 0 to half its smaller side.
    int32_t BevelWidthWithin(const VRSRect& rect);
    // Edges n pixels wide inside the outer rect.
    void DrawEdges(VRSDrawContext& canvas, const VRSRect& outer, int32_t n, COLORREF topLeft, COLORREF bottomRight);
    // The picture of the look; an offset picture drawn without a bevel
    // takes the content with it when pressed.
    void DrawPicture(const VRSRect& area, VRSDrawContext& canvas);
    bool HasOffsetPicture();
    // Whether the pictures, placed by the parameters, cover the whole rect.
    static bool PicturesCoverRect(const VRSImageParameters& parameters);
    // What is drawn after it lands n pixels down and right.
    void ShiftContent(VRSDrawContext& canvas, int32_t n);
    // The picture of each look whose resource object holds a loaded
    // resource, in place of any earlier ones.
    void LoadImages();
    bool HasPictures() const;
    void FreeImages();
    // The resource object of the code anywhere in the subtree, when it holds
    // a registered resource; else null.
    VRSResourceObject* FindLoadedResource(const VRSObjectCode& code);
    // The picture the look shows: the up picture for a look without its own.
    VRSGfxImage* ChosenPicture() const;

    // Pictures by index: up, pressed, hover.
    enum PictureIndex { UpPicture, PressedPicture, HoverPicture, PictureCount };

    Look look = Up;
    std::array<std::unique_ptr<VRSGfxImage>, PictureCount> pictures;
};
