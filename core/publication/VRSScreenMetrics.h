#pragma once
#include <cstdint>

// What a publication or a chapter asks of the window its pages open in.
struct VRSWindowLayout {
    bool hasCaption = true;
    uint32_t borderStyle = 0; // 0 sizing frame, 1 thin frame (sizing frame when captioned)
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    int32_t positionX = 0; // percent of the screen space left free by the window
    int32_t positionY = 0;

    // The layout fields of a publication's or a chapter's record.
    template <class Record>
    static VRSWindowLayout Of(const Record& record) {
        VRSWindowLayout layout;
        layout.hasCaption = record.hasCaption;
        layout.borderStyle = record.borderStyle;
        layout.clientWidth = record.clientWidth;
        layout.clientHeight = record.clientHeight;
        layout.positionX = record.positionX;
        layout.positionY = record.positionY;
        return layout;
    }
};

// The screen's size, the system's frame and caption sizes, and whether the
// screen is a palette device: everything the window rectangles of the
// publication and its chapters and the choice of palette depend on. Read from
// the system, unless a test has put metrics of its own in place.
struct VRSScreenMetrics {
    enum class CaptionedThinFrame { FrameWidth, FrameHeight };

    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t captionHeight = 0;
    int32_t frameWidth = 0;  // the sizing frame, horizontally
    int32_t frameHeight = 0; // the sizing frame, vertically
    int32_t borderWidth = 0; // the thin border
    bool paletteDevice = false;

    // The metrics in use.
    static VRSScreenMetrics Current();
    // Puts metrics in place of the system's; null puts the system's back.
    // The caller keeps ownership.
    static void Install(const VRSScreenMetrics* metrics);

    // The outer rectangle of a window with that layout, placed in the free
    // space of the screen. A captioned thin frame adds the sizing frame's
    // width (the publication) or height (a chapter) above and below. A
    // border style other than 0 and 1 gives no frame and no client area.
    void PlaceWindow(const VRSWindowLayout& layout, CaptionedThinFrame rule, int32_t& x, int32_t& y,
                     int32_t& width, int32_t& height) const;
};
