#pragma once
#include <cstdint>
#include <memory>

#include "foundation/VRSRect.h"
#include "graphics/VRSGfxImage.h"
#include "graphics/VRSImageParameters.h"

// Makes the image that shows a resource of the graphics host's resource
// manager, by the resource's type: a picture file gives a DIB image, a
// Windows metafile or a drawing shown as one a Windows metafile image, an
// enhanced metafile an enhanced one, an image sequence its first frame.
class VRSImageFactory {
public:
    // The rect is the metafiles' default size. A DIB or sequence image comes
    // locked once, and not at all when that first lock fails; a metafile
    // image comes as it was made. Null for other types.
    static std::unique_ptr<VRSGfxImage> CreateForResource(uint32_t resource, const VRSImageParameters& parameters,
                                                          const VRSRect& rect);
};
