#include "graphics/VRSMetaFileImage.h"

#include <algorithm>
#include <cstring>

#include "foundation/KTLittleEndian.h"
#include "graphics/VRSClipScope.h"
#include "graphics/VRSDrawContext.h"
#include "graphics/VRSGraphicsHost.h"
#include "vrsfile/VRSResourceBlocks.h"

namespace {

constexpr uint32_t LeastEnhancedSize = 100;
constexpr uint32_t LeastWindowsSize = 40;
// The placeable header: key, handle, bounding box of four 16-bit values,
// units per inch, reserved, checksum.
constexpr uint32_t PlaceableHeaderSize = 22;
constexpr uint32_t BoundingBoxAt = 6;
// The Windows metafile's own header, with the metafile's size in 16-bit
// words at byte 6.
constexpr uint32_t WindowsHeaderSize = 18;
constexpr uint32_t WindowsSizeAt = 6;

int32_t Signed16(const uint8_t* at) { return int16_t(LoadLittleEndian16(at)); }

// The platform's player trusts each record's size: every record from the
// header on must lie inside the bytes, up to the end-of-file record.
bool EnhancedRecordsWhole(const uint8_t* data, uint32_t bytes) {
    constexpr uint32_t LeastRecord = 8;
    for (uint32_t at = 0; bytes - at >= LeastRecord;) {
        const uint32_t size = LoadLittleEndian32(data + at + 4);
        if (size < LeastRecord || size % 4 != 0 || size > bytes - at)
            return false;
        if (LoadLittleEndian32(data + at) == EMR_EOF)
            return true;
        at += size;
    }
    return false;
}

// Likewise a Windows metafile's records behind its header, their sizes in
// 16-bit words, up to the end record (function 0).
bool WindowsRecordsWhole(const uint8_t* data, uint32_t bytes) {
    constexpr uint64_t LeastRecord = 6;
    for (uint64_t at = uint64_t(LoadLittleEndian16(data + 2)) * 2; at + LeastRecord <= bytes;) {
        const uint64_t size = uint64_t(LoadLittleEndian32(data + at)) * 2;
        if (size < LeastRecord || size > bytes - at)
            return false;
        if (LoadLittleEndian16(data + at + 4) == 0)
            return true;
        at += size;
    }
    return false;
}

} // namespace

VRSMetaFileImage::VRSMetaFileImage(uint32_t resource, const VRSImageParameters& parameters, bool enhanced,
                                   const VRSRect& defaultRect)
    : VRSGfxImage(parameters), enhanced(enhanced), width(defaultRect.GetWidth()), height(defaultRect.GetHeight()) {
    lockCount = 1;
    if (VRSResourceBlocks* blocks = VRSGetHostResourceBlocks())
        Load(*blocks, resource);
}

VRSMetaFileImage::~VRSMetaFileImage() {
    if (enhancedMetafile)
        DeleteEnhMetaFile(enhancedMetafile);
    if (windowsMetafile)
        DeleteMetaFile(windowsMetafile);
}

void VRSMetaFileImage::Load(VRSResourceBlocks& blocks, uint32_t resource) {
    if (!blocks.OpenResource(resource))
        return;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (blocks.GetResourceData(resource, data, size)) {
        if (enhanced)
            LoadEnhanced(data, size);
        else
            LoadWindows(data, size);
    }
    blocks.CloseResource(resource);
}

// The platform is given only a metafile whose own header says it is one
// and claims no more bytes than the data holds.
void VRSMetaFileImage::LoadEnhanced(const uint8_t* data, uint32_t size) {
    if (size <= LeastEnhancedSize)
        return;
    ENHMETAHEADER header = {};
    std::memcpy(&header, data, std::min<size_t>(size, sizeof header));
    if (header.iType != EMR_HEADER || header.dSignature != ENHMETA_SIGNATURE || header.nBytes > size ||
        header.nSize > header.nBytes || !EnhancedRecordsWhole(data, header.nBytes))
        return;
    enhancedMetafile = SetEnhMetaFileBits(header.nBytes, data);
    if (enhancedMetafile && GetEnhMetaFileHeader(enhancedMetafile, sizeof header, &header)) {
        width = header.rclBounds.right - header.rclBounds.left;
        height = header.rclBounds.bottom - header.rclBounds.top;
    }
}

void VRSMetaFileImage::LoadWindows(const uint8_t* data, uint32_t size) {
    if (size <= LeastWindowsSize)
        return;
    if (LoadLittleEndian32(data) == PlaceableKey) {
        const uint8_t* box = data + BoundingBoxAt;
        width = Signed16(box + 4) - Signed16(box);
        height = Signed16(box + 6) - Signed16(box + 2);
        data += PlaceableHeaderSize;
        size -= PlaceableHeaderSize;
    }
    if (size < WindowsHeaderSize)
        return;
    const uint64_t bytes = uint64_t(LoadLittleEndian32(data + WindowsSizeAt)) * 2;
    if (bytes >= WindowsHeaderSize && bytes <= size && WindowsRecordsWhole(data, uint32_t(bytes)))
        windowsMetafile = SetMetaFileBitsEx(UINT(bytes), data);
}

bool VRSMetaFileImage::Draw(VRSDrawContext& context, const VRSRect& destination, const VRSRect& clip) {
    if (!HasMetafile())
        return false;
    const VRSClipScope scope(context);
    context.SetClipRect(clip);
    VRSRect target = destination;
    // A metafile of no extent has no aspect ratio to keep.
    if (parameters.keepAspect && width > 0 && height > 0)
        target.FitAspect(VRSRect(0, 0, width, height), true);
    if (target.GetWidth() <= 0 || target.GetHeight() <= 0)
        return true;
    if (enhancedMetafile)
        context.PlayEnhMetaFile(enhancedMetafile, &target);
    else
        context.PlayMetaFile(windowsMetafile, &target);
    return true;
}

void VRSMetaFileImage::GetSize(int32_t& outWidth, int32_t& outHeight, int32_t& bitsPerPixel) {
    outWidth = width;
    outHeight = height;
    bitsPerPixel = -1;
}
