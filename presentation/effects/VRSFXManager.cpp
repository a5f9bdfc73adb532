#include "presentation/effects/VRSFXManager.h"

#include <utility>

#include "foundation/VRSLetterCase.h"
#include "presentation/effects/VRSFX.h"

VRSFXManager::~VRSFXManager() = default;

void VRSFXManager::Register(const KTString& name, const KTString& displayName, Factory factory) {
    effects.push_back({name, displayName, std::move(factory)});
}

std::unique_ptr<VRSFX> VRSFXManager::CreateEffect(const FXParams& parameters, VRSBitmapObjectSurface* newImage,
                                                  VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify) const {
    if (parameters.IsNone())
        return nullptr;
    for (const Effect& effect : effects) {
        if (VRSLetterCase::EqualIgnoringCase(effect.name, parameters.GetName()))
            return effect.factory(parameters, newImage, oldImage, notify);
    }
    return nullptr;
}
