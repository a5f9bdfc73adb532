#include "graphics/VRSImageParameters.h"

#include "foundation/VRSRecordFields.h"

void VRSImageParameters::Read(VRSFile& file) {
    sourceRect.Read(file);
    uint8_t storedLayout = 0, storedTransparency = 0;
    ReadField(file, storedLayout);
    ReadField(file, storedTransparency);
    layout = storedLayout;
    transparency = storedTransparency;
    if (transparency == VRSTransparencyColourKey) {
        uint32_t key = 0;
        ReadField(file, key);
        colourKey = key;
    } else if (transparency == VRSTransparencyPaletteIndex) {
        ReadField(file, paletteIndex);
    }
    ReadField(file, keepAspect);
}
