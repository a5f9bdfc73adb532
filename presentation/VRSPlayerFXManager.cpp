#include "presentation/VRSPlayerFXManager.h"

#include "presentation/effects/VRSBlindFX.h"
#include "presentation/effects/VRSFadeFX.h"
#include "presentation/effects/VRSPixelFX.h"
#include "presentation/effects/VRSScrollFX.h"
#include "presentation/effects/VRSSlideFX.h"

// The jigsaw goes after the blind, the block after the scroll, and the zoom
// and the shape after the slide.
VRSPlayerFXManager::VRSPlayerFXManager() {
    Register("Fade", "Fade", VRSTimedFX::Create<VRSFadeFX>);
    Register("Pixel", "Pixel", VRSTimedFX::Create<VRSPixelFX>);
    Register("Blind", "Blind", VRSTimedFX::Create<VRSBlindFX>);
    Register("Scroll", "Scroll/Wipe", VRSTimedFX::Create<VRSScrollFX>);
    Register("Slide", "Slide", VRSTimedFX::Create<VRSSlideFX>);
}
