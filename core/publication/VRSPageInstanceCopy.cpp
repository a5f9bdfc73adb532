#include "core/publication/VRSPageInstanceCopy.h"

// The layout is rebuilt over the clones from the copy's own record.
VRSPageInstanceCopy::VRSPageInstanceCopy(const VRSPageInstance& source)
    : VRSPageInstance(source), layout(*this, source.GetLayoutManager()) {
    properties.CopyFrom(*page->GetProperties());
    layout.Init(properties.pageRect);
}
