/*
 * Builds the cover in steps that may each fail quietly: lock the image, open a hidden window of
 * its size, make a palette if the screen uses one, then show and paint. A failed step returns
 * early, and the destructor undoes only what was reached. Painting comes in through a static
 * window procedure, which finds its object by the liveCover pointer, so the code serves one cover
 * at a time.
 */
#include "core/app/VRSCover.h"

#include <algorithm>

#include "graphics/VRSDrawContext.h"
#include "graphics/VRSImageParameters.h"
#include "vrsfile/KTPackedDib.h"

namespace {

constexpr const char* CoverClass = "VRSCOVER";

// The window procedure finds the one live cover here.
VRSCover* liveCover = nullptr;

bool ScreenHasPalette() {
    HDC screen = GetDC(nullptr);
    const bool palette = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0;
    ReleaseDC(nullptr, screen);
    return palette;
}

} // namespace

VRSCover::VRSCover(HINSTANCE instance, uint32_t resource) {
    liveCover = this;
    if (!resource)
        return;
    image.Reset(new VRSInternalImage(resource, VRSImageParameters{}));
    locked = image->Lock();
    if (!locked)
        return;
    if (!OpenWindow(instance))
        return;
    // The palette has to be ready before the first paint, which UpdateWindow forces below.
    if (ScreenHasPalette())
        palette.Reset(MakePalette(image->GetBitmapInfo()));
    ShowWindow(window, SW_SHOW);
    // Sends WM_PAINT straight to the window procedure, so the picture appears without waiting for
    // a message loop.
    UpdateWindow(window);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

VRSCover::~VRSCover() {
    // The window goes first, while the image and palette that its painting uses still exist; the
    // image is then unlocked before it is deleted.
    if (window)
        DestroyWindow(window);
    if (locked)
        image->Unlock();
    image.Reset();
    palette.Reset();
    liveCover = nullptr;
}

VRSRect VRSCover::Place(int32_t width, int32_t height, int32_t screenWidth, int32_t screenHeight) {
    // Both halves round down separately: a picture 301 wide on a screen 1024 wide starts at 512 -
    // 150 = 362 and ends at 663.
    const int32_t left = screenWidth / 2 - width / 2;
    const int32_t top = screenHeight / 2 - height / 2;
    return VRSRect(left, top, left + width, top + height);
}

// The table's length comes from the file (biClrUsed): a 16-colour cover holds
// 16 entries, and what follows them is pixels or the end of the block.
VRSPalette* VRSCover::MakePalette(const BITMAPINFOHEADER* header) {
    if (header && header->biBitCount == 8) {
        const uint32_t count = std::min<uint32_t>(KTPackedDib::ColourCount(*header), VRSColourMap::MaxColours);
        return new VRSPalette(reinterpret_cast<const RGBQUAD*>(header + 1), int32_t(count));
    }
    auto* built = new VRSPalette;
    built->MakeDefault();
    return built;
}

// The class may be registered already by an earlier cover of the process.
bool VRSCover::OpenWindow(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = CoverClass;
    if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    int32_t width = 0, height = 0, bits = 0;
    image->GetSize(width, height, bits);
    imageRect = VRSRect(0, 0, width, height);
    const VRSRect place =
        Place(width, height, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // Created without WS_VISIBLE, so nothing shows until the constructor has prepared the palette.
    window = CreateWindowExA(0, CoverClass, "", WS_POPUP, place.left, place.top, width, height, nullptr, nullptr,
                             instance, nullptr);
    return window != nullptr;
}

void VRSCover::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    {
        // The inner block destroys the drawing context before EndPaint gives back the device
        // context it works on.
        VRSDrawContext context(dc);
        if (palette) {
            context.SelectPalette(palette->GetHPalette());
            context.RealizePalette();
        }
        const RECT& dirty = paint.rcPaint;
        image->Draw(context, imageRect, VRSRect(dirty.left, dirty.top, dirty.right, dirty.bottom));
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK VRSCover::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // While CreateWindowExA runs, the window member is still null, so messages sent during
    // creation take the default path.
    if (message == WM_PAINT && liveCover && liveCover->window == window && liveCover->locked) {
        liveCover->Paint();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
