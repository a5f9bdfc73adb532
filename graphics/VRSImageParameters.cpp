#include "graphics/VRSImageParameters.h"

#include "foundation/VRSRecordFields.h"

void VRSImageParameters::Read(VRSFile& file) {
    sourceRect.Read(file);
    uint8_t storedLayout = 0;
    uint8_t storedTransparency = 0;
    ReadField(file, storedLayout);
    ReadField(file, storedTransparency);
    layout = storedLayout;
    transparency = storedTransparency;
    if (transparency == VRSImageTransparencyColourKey)
        ReadField(file, colourKey);
    else if (transparency == VRSImageTransparencyPaletteIndex)
        ReadField(file, paletteIndex);
    ReadField(file, keepAspect);
}
