#include "core/publication/VRSPageInstanceCopy.h"

VRSPageInstanceCopy::VRSPageInstanceCopy(const VRSPageInstance& source) : VRSPageInstance(source) {
    properties.CopyFrom(*page->GetProperties());
}
