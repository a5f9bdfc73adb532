#include "graphics/VRSGfxImage.h"

bool VRSGfxImage::Lock() {
    ++lockCount;
    return true;
}

int32_t VRSGfxImage::Unlock() {
    if (lockCount > 0)
        --lockCount;
    return lockCount;
}

bool VRSGfxImage::HitTest(int32_t, int32_t, const VRSRect&) { return true; }

void VRSGfxImage::UnlockAll() {
    while (lockCount > 0)
        Unlock();
}
