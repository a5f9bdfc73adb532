/*
 * Fills the effect manager with the player's nine transitions, pairing two names with a factory,
 * the instance of VRSTimedFX::Create for the effect's class.
 */
#include "presentation/effects/VRSPlayerFXManager.h"

#include "presentation/effects/VRSBlindFX.h"
#include "presentation/effects/VRSBlockFX.h"
#include "presentation/effects/VRSFadeFX.h"
#include "presentation/effects/VRSJigsawFX.h"
#include "presentation/effects/VRSPixelFX.h"
#include "presentation/effects/VRSScrollFX.h"
#include "presentation/effects/VRSShapeFX.h"
#include "presentation/effects/VRSSlideFX.h"
#include "presentation/effects/VRSZoomFX.h"

// In the order of the effects' table, which a lookup walks.
VRSPlayerFXManager::VRSPlayerFXManager() {
    Register("Fade", "Fade", VRSTimedFX::Create<VRSFadeFX>);
    Register("Pixel", "Pixel", VRSTimedFX::Create<VRSPixelFX>);
    Register("Blind", "Blind", VRSTimedFX::Create<VRSBlindFX>);
    Register("Jigsaw", "Jigsaw", VRSTimedFX::Create<VRSJigsawFX>);
    // The two names differ only here: the second is the one shown, while the first stays the plain
    // effect name.
    Register("Scroll", "Scroll/Wipe", VRSTimedFX::Create<VRSScrollFX>);
    Register("Block", "Block", VRSTimedFX::Create<VRSBlockFX>);
    Register("Slide", "Slide", VRSTimedFX::Create<VRSSlideFX>);
    Register("Zoom", "Zoom", VRSTimedFX::Create<VRSZoomFX>);
    Register("Shape", "Shape", VRSTimedFX::Create<VRSShapeFX>);
}
