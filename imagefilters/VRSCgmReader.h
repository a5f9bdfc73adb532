#pragma once
#include <cstdint>

#include <windows.h>

#include "imagefilters/VRSImageFilterContext.h"

// The CGM reader: binary CGM files (ISO/IEC 8632-3 with 16-bit integer VDC)
// played element by element on a memory metafile, which is then rasterised
// at the size the VDC extent gives (its longer side 600 pixels, 100 x 100
// without one) into a packed DIB.

// Progress is reported after each element as the share of the file read.
// 332 for a file not in this encoding, 202 for one that ends before END
// METAFILE or cannot be read.
VRSImageFilterError ReadCgmFile(VRSImageFilterContext* context);
// The entry function: the picture of the file into dib.
VRSImageFilterError ImportCgmImage(KTImageImporter::Progress progress, int32_t user, const char* path, HGLOBAL* dib);
