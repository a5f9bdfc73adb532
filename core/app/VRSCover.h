#pragma once
#include <cstdint>

#include <windows.h>

#include "foundation/KTAutoPtr.h"
#include "foundation/VRSRect.h"
#include "graphics/VRSInternalImage.h"
#include "graphics/VRSPalette.h"

// The publication's cover picture in a borderless topmost window centred on
// the screen while the player starts. Nothing about it may stop the start:
// without a picture or a window there is simply no cover.
class VRSCover {
public:
    // The resource of the cover's image sequence (0: no window at all).
    VRSCover(HINSTANCE instance, uint32_t resource);
    ~VRSCover();
    VRSCover(const VRSCover&) = delete;
    VRSCover& operator=(const VRSCover&) = delete;

    HWND GetWindow() const { return window; }

    // Where a window of that size lies centred on such a screen.
    static VRSRect Place(int32_t width, int32_t height, int32_t screenWidth, int32_t screenHeight);
    // The cover's palette on a palette display: its own colours, as many as
    // its colour table holds (at most 256), when it has 8 bits a pixel; else
    // the built-in palette.
    static VRSPalette* MakePalette(const BITMAPINFOHEADER* header);

    // A cover stays more than ShortestShow ms once a page has shown; the
    // elapsed time is unsigned, right across the clock's wrap.
    static constexpr uint32_t ShortestShow = 2000;
    static bool HasShownLongEnough(uint32_t shownAt, uint32_t now) { return now - shownAt > ShortestShow; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool OpenWindow(HINSTANCE instance);
    void Paint();

    KTAutoPtr<VRSInternalImage> image;
    bool locked = false;
    HWND window = nullptr;
    VRSRect imageRect;
    KTAutoPtr<VRSPalette> palette;
};
