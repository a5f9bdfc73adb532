/*
 * Shows a picture straight from the resource manager's memory while the image is locked, with a
 * mask of its own when a key applies. The first lock runs Load, which opens the resource, measures
 * its bytes and takes its key; the last unlock runs Release. The resource stays open in between
 * because the view points into its bytes.
 */
#include "graphics/VRSDIBResourceImage.h"

#include "graphics/VRSGraphicsHost.h"
#include "graphics/VRSPaletteColour.h"
#include "vrsfile/KTPackedDib.h"
#include "vrsfile/VRSResourceBlocks.h"

VRSDIBResourceImage::VRSDIBResourceImage(uint32_t resource, const VRSImageParameters& parameters)
    : VRSDIBImage(parameters), resource(resource) {}

VRSDIBResourceImage::~VRSDIBResourceImage() { UnlockAll(); }

const VRSDib* VRSDIBResourceImage::GetDib() { return dib.GetHeader() ? &dib : nullptr; }

const VRSDib* VRSDIBResourceImage::GetMask() { return mask.GetHeader() ? &mask : nullptr; }

bool VRSDIBResourceImage::Load() {
    dib.Clear();
    mask.Clear();
    key = -1;
    VRSResourceBlocks* blocks = VRSGetHostResourceBlocks();
    if (!blocks || !blocks->OpenResource(resource))
        return false;
    if (!TakePicture(*blocks)) {
        dib.Clear();
        // A failed load never gets to Release, since Lock returns before it counts, so the
        // resource is closed here.
        blocks->CloseResource(resource);
        return false;
    }
    openIn = blocks;
    return true;
}

bool VRSDIBResourceImage::TakePicture(VRSResourceBlocks& blocks) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    KTPackedDib measures;
    if (blocks.GetResourceType(resource) != VRSResourceBlocks::PictureFile ||
        !blocks.GetResourceData(resource, data, size) || !KTPackedDib::MeasureBlock(data, size, measures))
        return false;
    // The view only reads: the bytes stay the resource manager's.
    auto* header = const_cast<BITMAPINFOHEADER*>(reinterpret_cast<const BITMAPINFOHEADER*>(data));
    if (!dib.AttachPacked(header))
        return false;
    TakePictureSize(dib);
    // The key goes first: it may set the transparency that IsKeyed tests and KeyFor reads.
    TakeKey(blocks.GetPictureKey(resource));
    if (IsKeyed(parameters))
        BuildMask();
    return true;
}

void VRSDIBResourceImage::TakeKey(int32_t pictureKey) {
    key = pictureKey;
    // No key is told apart first: -1 has every bit set and would pass the flag test below.
    if (key == -1)
        return;
    if (uint32_t(key) & VRSPaletteIndexFlag) {
        parameters.transparency = VRSTransparencyPaletteIndex;
        parameters.paletteIndex = uint8_t(key & 0xFF);
    } else {
        parameters.transparency = VRSTransparencyColourKey;
        parameters.colourKey = COLORREF(key);
    }
}

// A picture of a depth the mask cannot be built from is drawn opaque.
void VRSDIBResourceImage::BuildMask() {
    if (!mask.CreateMask(dib.GetHeader()) || !mask.BuildMask(dib, uint32_t(KeyFor(parameters))))
        mask.Clear();
}

void VRSDIBResourceImage::Release() {
    dib.Clear();
    mask.Clear();
    // Closed in the manager that opened it, once the view into its bytes is gone.
    if (openIn)
        openIn->CloseResource(resource);
    openIn = nullptr;
}
