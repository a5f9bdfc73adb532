#pragma once
#include <cstdint>

#include "objects/controls/VRSHotSpot.h"

class VRSScrollbarObjectAction;

// A vertical scroll bar over another object, its target (a text): its
// buttons, track and thumb are children of its own, which it finds by their
// codes and lays out from top to bottom. The thumb shows where the target
// stands and how much of it is seen, as the target reports; dragging the
// thumb asks the target for a position, and a click on the track above or
// below the thumb asks it for a page step, repeated while the button is held
// when the hot-spot record repeats.
class VRSScrollbar : public VRSHotSpot {
public:
    // The scroll bar's fields in the object folder's data block, every one
    // optional; the hot-spot record is the folder's first keyless entry.
    // Files of format 0x00100001 and older hold four more codes after the
    // down button, which are skipped.
    class VRSScrollbarProperties : public VRSHotSpotProperties {
    public:
        static constexpr uint32_t LegacyCodesVersion = 0x00100001;

        VRSScrollbarProperties();
        ~VRSScrollbarProperties() override;

        void Read(VRSCompiledFile& file) override;
        VRSObjectProperties* Clone() const override { return CloneOf(*this); }
        void CopyFrom(const VRSObjectProperties& other) override;

        VRSObjectCode target{0, 0, 0};
        // 0: nothing is laid out and the thumb is not dragged.
        uint32_t vertical = 1;
        VRSObjectCode upButton{0, 0, 0};
        VRSObjectCode downButton{0, 0, 0};
        VRSObjectCode thumb{0, 0, 0};
        VRSObjectCode track{0, 0, 0};
        // What the target shows of itself, and where it stands, 0 to 1.
        double pageRatio = 0.1;
        double positionRatio = 0.0;
        // A black one-pixel frame, the children laid out inside it.
        uint8_t frame = 0;
        // The thumb's length follows the page ratio; else it is square.
        uint8_t proportionalThumb = 1;
    };

    static constexpr int32_t MinimumThumbLength = 10;
    // The repeat when the system's keyboard speed cannot be read.
    static constexpr uint32_t DefaultRepeatDelay = 100;
    // The timer's grid: a repeat posted less far ahead would fall due in the
    // drain that posted it.
    static constexpr uint32_t TimerGrid = 55;

    using VRSHotSpot::VRSHotSpot;
    // The hot-spot copy, not dragging.
    VRSScrollbar(const VRSScrollbar& other);
    ~VRSScrollbar() override;

    virtual VRSScrollbarProperties& GetScrollbarProperties() = 0;

    // The target's report (600) moves the thumb; a repeat of a held click on
    // the track steps a page again; the mouse drags the thumb or clicks the
    // track. Everything else, and the mouse after the scroll bar is done
    // with it, goes to the hot spot.
    bool ReceiveAction(VRSObjectAction& action, VRSActionContext& context) override;
    // The target is asked to scroll to its top; its report places the thumb.
    void BeginPageInstance(VRSPageInstance& instance, bool active) override;
    // The frame, then the children.
    void DrawContent(const VRSRect& area, VRSDrawContext& canvas) override;
    // The buttons at the ends, the track between them, the thumb on it.
    void LayoutChildren(const VRSRect& newRect) override;
    // With its frame it draws even without children.
    bool IsEmpty(bool withChildren) override;

    // The first direct child that is a graphical object of that code; null
    // for none.
    VRSGraphicalObject* FindPart(const VRSObjectCode& code);
    // The thumb on the track by the record's ratios; needs both.
    void PlaceThumb();
    // A click beside the thumb, above or below it, posts a page step to the
    // target; returns whether it did.
    bool PageClick(POINT point);

    bool IsDraggingThumb() const { return dragging; }
    // The delay between repeats of a held click: the system's keyboard speed
    // as it stands (0 to 31), else DefaultRepeatDelay.
    static uint32_t KeyboardRepeatDelay();

private:
    void PlaceThumb(const VRSRect& track, int32_t width);
    // The length along the bar that an image of the part shows at when the
    // part stretches it keeping its proportions: the width times the image's
    // width over its height; 0 when the part has no such image.
    static int32_t AspectLength(VRSGraphicalObject& part, int32_t width);
    static int32_t ThumbImageLength(VRSGraphicalObject& thumb, int32_t width);
    // The button child the code names, when it is shown at start; else null.
    VRSGraphicalObject* CountingButton(const VRSObjectCode& code);

    void TakeReport(const VRSScrollbarObjectAction& report);
    bool RepeatPageClick(const VRSHotspotAutoRepeatObjectAction& step);
    // Each answers whether the hot spot is to see the action too.
    bool Mouse(const VRSGraphicalObjectAction& action);
    bool MouseDown(const VRSGraphicalObjectAction& action, bool rightButton);
    void DragThumb(int32_t y);
    void EndDrag();
    // Sends or posts the scroll action to the target with the scroll bar's
    // view and page codes.
    void SendToTarget(int32_t code, uint16_t flags, double position);
    void PostToTarget(int32_t code, uint16_t flags);

    bool dragging = false;
    bool dragWithRight = false;
    int32_t dragStartX = 0;
    int32_t dragStartY = 0;
    int32_t thumbStartX = 0;
    int32_t thumbStartY = 0;
};
