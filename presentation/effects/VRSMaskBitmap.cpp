/*
 * Owns a one-bit bitmap and the memory context it is selected into, and makes a drawing context
 * over them on first request. The constructor reports a failed step and stops there, leaving the
 * later members null, which the destructor allows for.
 */
#include "presentation/effects/VRSMaskBitmap.h"

#include "core/app/VRSApp.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSSectionHeader.h"
#include "vrsfile/KTPackedDib.h"

namespace {

constexpr int32_t BitmapError = 9;
constexpr int32_t ContextError = 10;

void Report(int32_t code) {
    if (VRSApp* app = VRSGetApp())
        app->ReportError(code);
}

} // namespace

VRSMaskBitmap::VRSMaskBitmap(int32_t width, int32_t height) : width(width), height(height) {
    VRSSectionHeader info;
    info.Describe(width, height, 1, nullptr);
    void* section = nullptr;
    bitmap = CreateDIBSection(nullptr, info.AsBitmapInfo(), DIB_RGB_COLORS, &section, nullptr, 0);
    if (!bitmap) {
        Report(BitmapError);
        return;
    }
    dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        Report(ContextError);
        return;
    }
    replaced = SelectObject(dc, bitmap);
    // Set only once both bitmap and context exist, so a failure of either leaves bits null and
    // pixel access off.
    bits = static_cast<uint8_t*>(section);
    // Rows are padded to 4 bytes: 33 pixels need 5 bytes and take 8.
    stride = KTPackedDib::Stride(width, 1);
}

VRSMaskBitmap::~VRSMaskBitmap() {
    canvas.reset();
    if (dc) {
        // A bitmap cannot be deleted while it is selected into a context, so the earlier one goes
        // back first.
        SelectObject(dc, replaced);
        DeleteDC(dc);
    }
    if (bitmap)
        DeleteObject(bitmap);
}

VRSDrawContext& VRSMaskBitmap::GetCanvas() {
    if (!canvas) {
        canvas = std::make_unique<VRSDrawContext>(nullptr);
        canvas->SetMaskDC(dc);
    }
    return *canvas;
}
