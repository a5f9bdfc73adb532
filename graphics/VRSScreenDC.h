#pragma once
#include <windows.h>

// The device context of a window (of the whole screen when the window is
// null), obtained with GetDC and released when it goes.
class VRSScreenDC {
public:
    explicit VRSScreenDC(HWND window = nullptr);
    VRSScreenDC(const VRSScreenDC&) = delete;
    VRSScreenDC& operator=(const VRSScreenDC&) = delete;
    ~VRSScreenDC();

    HDC Get() const { return dc; }

private:
    HDC dc;
    HWND window;
};
