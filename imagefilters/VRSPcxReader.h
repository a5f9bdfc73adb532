#pragma once
#include <cstdint>

#include <windows.h>

#include "imagefilters/VRSFilterFile.h"
#include "imagefilters/VRSImageFilterContext.h"

// The PCX reader: run-length coded pictures of one plane of 1, 2, 4 or 8
// bits, of up to eight 1-bit planes, or of three 8-bit planes, read into a
// packed DIB of 1, 4, 8 or 24 bits.

// What DecodePcx works with: the context's progress, its load flag, the open
// file positioned at the header.
struct VRSPcxReaderState {
    VRSImageFilterContext& context;
    VRSFilterFile& file;
    bool load;
};

// What DecodePcx found: the header's description and, when loading, the
// picture, which becomes the caller's.
struct VRSPcxPicture {
    uint16_t version;
    uint16_t encoding;
    int32_t width;
    int32_t height;
    uint16_t bits;
    uint16_t planes;
    int32_t colours;
    int32_t imageBytes;
    HGLOBAL dib;
};

VRSImageFilterError ReadPcxFile(VRSImageFilterContext* context);
// Reads the header and, when loading, the picture. On failure no picture is
// left.
VRSImageFilterError DecodePcx(VRSPcxReaderState& state, VRSPcxPicture& picture);
// The entry function: the picture of the file into dib.
VRSImageFilterError ImportPcxImage(KTImageImporter::Progress progress, int32_t user, const char* path, HGLOBAL* dib);
