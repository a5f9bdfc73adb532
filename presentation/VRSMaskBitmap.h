#pragma once
#include <cstdint>
#include <memory>

#include <windows.h>

class VRSDrawContext;

// A one-bit picture that transitions reveal through: white pixels let the
// source through, black ones keep it out. A bitmap or device context that
// Windows cannot make is reported (errors 9 and 10) and the object is made
// all the same; drawing on it then does nothing.
class VRSMaskBitmap {
public:
    VRSMaskBitmap(int32_t width, int32_t height);
    ~VRSMaskBitmap();
    VRSMaskBitmap(const VRSMaskBitmap&) = delete;
    VRSMaskBitmap& operator=(const VRSMaskBitmap&) = delete;

    // A drawing context on the mask alone (no colour context), made on
    // first use and owned.
    VRSDrawContext& GetCanvas();
    // The memory context that holds the bitmap; null when none was made.
    HDC GetDC() const { return dc; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }

private:
    int32_t width;
    int32_t height;
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr;
    HGDIOBJ replaced = nullptr;
    std::unique_ptr<VRSDrawContext> canvas;
};
