/*
 * Keeps one off-screen bitmap and remakes it only when the requested width, height or depth
 * changes. Fit comes first, since the other accessors use the bitmap without a check. The canvas
 * works in the fitted rect's coordinates, while Row counts from the bitmap's own top; Block
 * converts between the two.
 */
#include "presentation/effects/VRSKeptPicture.h"

#include "graphics/VRSDrawContext.h"
#include "media/VRSDIBSectionCanvas.h"

VRSKeptPicture::VRSKeptPicture() = default;

VRSKeptPicture::~VRSKeptPicture() = default;

bool VRSKeptPicture::Fit(const VRSRect& rect, int bitsPerPixel, bool* made) {
    const BITMAPINFOHEADER* header = picture ? &picture->GetHeader() : nullptr;
    // A top-down bitmap has a negative height in its header, hence the sign change.
    const bool fresh = !header || header->biWidth != rect.GetWidth() || -header->biHeight != rect.GetHeight() ||
                       header->biBitCount != bitsPerPixel;
    if (fresh)
        picture = std::make_unique<VRSDIBSectionCanvas>(rect.GetWidth(), rect.GetHeight(), bitsPerPixel, true,
                                                        nullptr);
    if (made)
        *made = fresh;
    // Set on each call, because a rect of the same size may have moved while the bitmap was kept.
    picture->GetCanvas().SetOrigin(rect.left, rect.top);
    return picture->GetBits() != nullptr;
}

VRSDrawContext& VRSKeptPicture::GetCanvas() { return picture->GetCanvas(); }

HDC VRSKeptPicture::GetDC() const { return picture->GetDC(); }

uint8_t* VRSKeptPicture::Row(int32_t y) const {
    return static_cast<uint8_t*>(picture->GetBits()) + int64_t(y) * picture->GetStride();
}

VRSPixelBlock32 VRSKeptPicture::Block(const VRSRect& rect) const {
    const POINT corner = picture->GetCanvas().GetOrigin();
    // With a rect fitted at (100, 50), a block at (110, 53) starts in row 3, 10 pixels or 40 bytes
    // in.
    return {Row(rect.top - corner.y) + 4 * int64_t(rect.left - corner.x), picture->GetStride(), rect.GetWidth(),
            rect.GetHeight()};
}
