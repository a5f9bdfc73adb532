#include "core/publication/VRSFXProperties.h"

VRSFXProperties::~VRSFXProperties() = default;
