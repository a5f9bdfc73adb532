#include "graphics/VRSImageFactory.h"

#include "graphics/VRSDIBResourceImage.h"
#include "graphics/VRSGraphicsHost.h"
#include "graphics/VRSInternalImage.h"
#include "graphics/VRSMetaFileImage.h"
#include "vrsfile/VRSResourceBlocks.h"

namespace {

std::unique_ptr<VRSGfxImage> Locked(std::unique_ptr<VRSGfxImage> image) {
    return image->Lock() ? std::move(image) : nullptr;
}

} // namespace

std::unique_ptr<VRSGfxImage> VRSImageFactory::CreateForResource(uint32_t resource,
                                                                const VRSImageParameters& parameters,
                                                                const VRSRect& rect) {
    VRSResourceBlocks* blocks = VRSGetHostResourceBlocks();
    switch (blocks ? blocks->GetResourceType(resource) : VRSResourceBlocks::NoType) {
    case VRSResourceBlocks::PictureFile:
        return Locked(std::make_unique<VRSDIBResourceImage>(resource, parameters));
    case VRSResourceBlocks::WindowsMetafile:
    case VRSResourceBlocks::CdrDrawing:
        return std::make_unique<VRSMetaFileImage>(resource, parameters, false, rect);
    case VRSResourceBlocks::EnhancedMetafile:
        return std::make_unique<VRSMetaFileImage>(resource, parameters, true, rect);
    case VRSResourceBlocks::ImageSequence:
        return Locked(std::make_unique<VRSInternalImage>(resource, parameters));
    default:
        return nullptr;
    }
}
