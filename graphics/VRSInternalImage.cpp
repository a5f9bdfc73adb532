#include "graphics/VRSInternalImage.h"

#include "graphics/VRSGraphicsHost.h"

VRSInternalImage::VRSInternalImage(uint32_t resource, const VRSImageParameters& parameters)
    : VRSDIBImage(parameters) {
    if (VRSResourceBlocks* blocks = VRSGetHostResourceBlocks())
        reader = std::make_unique<VRSImageSequenceReader>(*blocks, resource, KeyFor(parameters));
}

VRSInternalImage::~VRSInternalImage() { UnlockAll(); }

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

void VRSInternalImage::Release() { reader->Free(); }

const VRSDib* VRSInternalImage::GetDib() {
    return reader && reader->GetFrameDib().GetHeader() ? &reader->GetFrameDib() : nullptr;
}

const VRSDib* VRSInternalImage::GetMask() {
    return reader && reader->GetMaskDib().GetHeader() ? &reader->GetMaskDib() : nullptr;
}
