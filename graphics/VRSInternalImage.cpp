#include "graphics/VRSInternalImage.h"

#include "graphics/VRSGraphicsHost.h"
#include "graphics/VRSPaletteColour.h"

VRSInternalImage::VRSInternalImage(uint32_t resource, const VRSImageParameters& parameters)
    : VRSDIBImage(parameters) {
    if (VRSResourceBlocks* blocks = VRSGetHostResourceBlocks())
        reader = std::make_unique<VRSImageSequenceReader>(*blocks, resource, KeyFor(parameters));
}

VRSInternalImage::~VRSInternalImage() { UnlockAll(); }

int32_t VRSInternalImage::KeyFor(const VRSImageParameters& parameters) {
    switch (parameters.transparency) {
    case VRSTransparencyColourKey:
        return int32_t(parameters.colourKey);
    case VRSTransparencyPaletteIndex:
        return int32_t(MakePaletteIndexColour(parameters.paletteIndex));
    default:
        return -1;
    }
}

bool VRSInternalImage::Lock() {
    if (lockCount == 0 && !Load())
        return false;
    return VRSDIBImage::Lock();
}

bool VRSInternalImage::Load() {
    if (!reader)
        return false;
    if (!reader->ReadHeader(true) || !reader->SeekFrame(0)) {
        reader->Free();
        return false;
    }
    TakePictureSize(reader->GetFrameDib());
    return true;
}

int32_t VRSInternalImage::Unlock() {
    if (lockCount > 0 && VRSDIBImage::Unlock() == 0)
        reader->Free();
    return lockCount;
}

const VRSDib* VRSInternalImage::GetDib() {
    return reader && reader->GetFrameDib().GetHeader() ? &reader->GetFrameDib() : nullptr;
}

const VRSDib* VRSInternalImage::GetMask() {
    return reader && reader->GetMaskDib().GetHeader() ? &reader->GetMaskDib() : nullptr;
}
