#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "foundation/KTString.h"

class VRSBitmapObjectSurface;
class VRSDrawingSurface;
class VRSFX;
class VRSStoredTransition;

// The transition effects by name. An effect is made for a new picture (a
// surface), an old one (none: what the surface to notify shows) and the
// surface it draws into and tells of what changed.
class VRSFXManager {
public:
    using Factory = std::function<std::unique_ptr<VRSFX>(const VRSStoredTransition& parameters,
                                                         VRSBitmapObjectSurface* newImage,
                                                         VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify)>;

    virtual ~VRSFXManager();

    // Appends an effect; the first of a name is the one made.
    void Register(const KTString& name, Factory factory);
    // The effect that the parameters name, ignoring case; none for no
    // transition or a name no effect bears.
    std::unique_ptr<VRSFX> CreateEffect(const VRSStoredTransition& parameters, VRSBitmapObjectSurface* newImage,
                                        VRSBitmapObjectSurface* oldImage, VRSDrawingSurface* notify) const;

private:
    struct Effect {
        KTString name;
        Factory factory;
    };

    std::vector<Effect> effects;
};
