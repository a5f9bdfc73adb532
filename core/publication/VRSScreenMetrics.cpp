#include "core/publication/VRSScreenMetrics.h"

#include <windows.h>

#include <cstdint>

namespace {

const VRSScreenMetrics* installed = nullptr;

VRSScreenMetrics SystemMetrics() {
    VRSScreenMetrics metrics;
    metrics.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    metrics.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    metrics.captionHeight = GetSystemMetrics(SM_CYCAPTION);
    metrics.frameWidth = GetSystemMetrics(SM_CXFRAME);
    metrics.frameHeight = GetSystemMetrics(SM_CYFRAME);
    metrics.borderWidth = GetSystemMetrics(SM_CXBORDER);
    HDC screen = GetDC(nullptr);
    metrics.paletteDevice = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0;
    ReleaseDC(nullptr, screen);
    return metrics;
}

// The share of the free space is taken with 0.01 in single precision, which
// lies slightly below 0.01: 50 % of 200 pixels is 99.9999977. The horizontal
// position is rounded to single precision before it is truncated (100), the
// vertical one is truncated from the product itself (99). The volatile stores
// keep the x87 unit's wider registers from changing either result.
constexpr float Percent = 0.01f;

// Truncation toward zero; positions from a damaged record that lie outside
// the 32-bit range stop at its ends.
int32_t Truncate(double value) {
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t HorizontalPosition(int32_t freeSpace, int32_t percent) {
    volatile double product = double(freeSpace) * double(Percent) * double(percent);
    volatile float rounded = static_cast<float>(product);
    return Truncate(rounded);
}

int32_t VerticalPosition(int32_t freeSpace, int32_t percent) {
    volatile double product = double(freeSpace) * double(Percent) * double(percent);
    return Truncate(product);
}

} // namespace

VRSScreenMetrics VRSScreenMetrics::Current() { return installed ? *installed : SystemMetrics(); }

void VRSScreenMetrics::Install(const VRSScreenMetrics* metrics) { installed = metrics; }

void VRSScreenMetrics::PlaceWindow(const VRSWindowLayout& layout, CaptionedThinFrame rule, int32_t& x, int32_t& y,
                                   int32_t& width, int32_t& height) const {
    // Sizes come from the file: summed in 64 bits, then brought back in range.
    int64_t outerWidth = 0;
    int64_t outerHeight = layout.hasCaption ? captionHeight : 0;
    if (layout.borderStyle == 0 || (layout.borderStyle == 1 && layout.hasCaption)) {
        const bool vertical = layout.borderStyle == 1 && rule == CaptionedThinFrame::FrameHeight;
        outerWidth = int64_t(layout.clientWidth) + 2 * frameWidth;
        outerHeight += int64_t(layout.clientHeight) + 2 * (vertical ? frameHeight : frameWidth);
    } else if (layout.borderStyle == 1) {
        outerWidth = int64_t(layout.clientWidth) + 2 * borderWidth;
        outerHeight += int64_t(layout.clientHeight) + 2 * borderWidth;
    }
    width = Truncate(outerWidth);
    height = Truncate(outerHeight);
    x = HorizontalPosition(Truncate(int64_t(screenWidth) - width), layout.positionX);
    y = VerticalPosition(Truncate(int64_t(screenHeight) - height), layout.positionY);
}
