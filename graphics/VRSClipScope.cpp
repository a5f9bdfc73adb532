#include "graphics/VRSClipScope.h"

#include "graphics/VRSDrawContext.h"

VRSClipScope::VRSClipScope(VRSDrawContext& context)
    : context(context), origin(context.GetOrigin()), clip(context.GetClipRect()) {}

VRSClipScope::~VRSClipScope() {
    context.SetOrigin(origin.x, origin.y);
    // Removed first: a clip only narrows while it is set.
    context.RemoveClip();
    context.SetClipRect(clip);
}
