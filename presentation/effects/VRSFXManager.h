// presentation/effects/: Transitions: the framework (VRSFX, VRSTimedFX, this registry, the mask bitmap) and the
// effects themselves. Start with VRSFX, then VRSTimedFX and one effect such as VRSFadeFX.

#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/publication/VRSFXParams.h"
#include "core/publication/VRSFXProperties.h"
#include "foundation/KTString.h"

class VRSBitmapObjectSurface;
class VRSDrawingSurface;
class VRSFX;

// The transition effects by name. An effect is made for a new picture (a
// surface), an old one (none: what the surface to notify shows) and the
// surface it draws into and tells of what changed.
class VRSFXManager {
public:
    // The stored parameters and property records live with the page and
    // object records that hold them; here they go by the manager's names.
    using FXParams = VRSFXParams;
    using FXProperties = VRSFXProperties;
    // Reads what it needs from the parameters' record at once: the effect
    // does not keep the parameters. None when it cannot make one.
    using Factory = std::function<std::unique_ptr<VRSFX>(const FXParams& parameters, VRSBitmapObjectSurface* newImage,
                                                         VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify)>;

    virtual ~VRSFXManager();

    // Appends an effect; the first of a name is the one made. The display
    // name is what a user is shown; it never finds an effect.
    void Register(const KTString& name, const KTString& displayName, Factory factory);
    // The effect that the parameters name, ignoring case; none for no
    // transition or a name no effect bears.
    std::unique_ptr<VRSFX> CreateEffect(const FXParams& parameters, VRSBitmapObjectSurface* newImage,
                                        VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify) const;

private:
    struct Effect {
        KTString name;
        KTString displayName;
        Factory factory;
    };

    std::vector<Effect> effects;
};
