#include "presentation/VRSPlayerFXManager.h"

#include "presentation/effects/VRSBlindFX.h"
#include "presentation/effects/VRSFadeFX.h"
#include "presentation/effects/VRSPixelFX.h"
#include "presentation/effects/VRSScrollFX.h"
#include "presentation/effects/VRSSlideFX.h"

// The jigsaw goes after the blind, the block after the scroll, and the zoom
// and the shape after the slide.
VRSPlayerFXManager::VRSPlayerFXManager() {
    Register("Fade", "Fade", VRSFadeFX::Create);
    Register("Pixel", "Pixel", VRSPixelFX::Create);
    Register("Blind", "Blind", VRSBlindFX::Create);
    Register("Scroll", "Scroll/Wipe", VRSScrollFX::Create);
    Register("Slide", "Slide", VRSSlideFX::Create);
}
