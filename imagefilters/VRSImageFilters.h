#pragma once
#include "imagefilters/VRSCgmReader.h"
#include "imagefilters/VRSImageFilterImporter.h"
#include "imagefilters/VRSJpegReader.h"
#include "imagefilters/VRSPcxReader.h"
#include "imagefilters/VRSPngReader.h"
#include "imagefilters/VRSTgaReader.h"

// The image filters that the player installs in the image loader, installed
// while one is alive.
class VRSImageFilters {
public:
    VRSImageFilters();
    VRSImageFilters(const VRSImageFilters&) = delete;
    VRSImageFilters& operator=(const VRSImageFilters&) = delete;
    ~VRSImageFilters();

private:
    VRSImageFilterImporter pcx{ImportPcxImage};
    VRSImageFilterImporter targa{ImportTgaImage};
    VRSImageFilterImporter jpeg{ImportJpegImage};
    VRSImageFilterImporter cgm{ImportCgmImage};
    VRSImageFilterImporter png{ImportPngImage};
};
