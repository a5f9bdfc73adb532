#pragma once
#include <windows.h>

#include "foundation/VRSRect.h"

class VRSDrawContext;

// Every change of a drawing context's origin or clip for a while happens
// inside one of these: when it goes, the origin comes back and the clip is
// set anew from the remembered logical rect, converted with that origin, so
// both are exactly as they were (an unclipped context stays unclipped).
class VRSClipScope {
public:
    explicit VRSClipScope(VRSDrawContext& context);
    VRSClipScope(const VRSClipScope&) = delete;
    VRSClipScope& operator=(const VRSClipScope&) = delete;
    ~VRSClipScope();

private:
    VRSDrawContext& context;
    POINT origin;
    VRSRect clip;
};
