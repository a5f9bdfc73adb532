#include "objects/pictures/VRSImage.h"

bool VRSImage::StretchesHorizontally() const {
    return StretchesWithItsPicture();
}

bool VRSImage::StretchesVertically() const {
    return StretchesWithItsPicture();
}

// Reading the record changes nothing; the kinds offer it through a non-const call.
bool VRSImage::StretchesWithItsPicture() const {
    return const_cast<VRSImage*>(this)->GetImageProperties().imageParameters.layout != VRSLayoutOrigin;
}
