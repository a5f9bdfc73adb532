#pragma once
#include <windows.h>

// A memory device context compatible with a reference context (the screen
// when it is null), deleted when it goes. Whatever was selected into it must
// have been selected out by then (VRSSelectedObject does so).
class VRSMemoryDC {
public:
    // Reports VRSErrorCreateMemoryDC when Windows cannot make it; Get() is
    // then null.
    explicit VRSMemoryDC(HDC reference);
    VRSMemoryDC(const VRSMemoryDC&) = delete;
    VRSMemoryDC& operator=(const VRSMemoryDC&) = delete;
    ~VRSMemoryDC();

    HDC Get() const { return dc; }

private:
    HDC dc;
};
