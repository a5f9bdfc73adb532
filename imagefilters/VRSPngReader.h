#pragma once
#include <cstdint>

#include <windows.h>

#include "imagefilters/VRSImageFilterContext.h"

class KTFile;
struct VRSPngState;

// The PNG reader: a PNG file (any colour type, depth and interlacing of
// PNG 1.0) into a bottom-up packed DIB, and for colour types 4 and 6 an
// 8-bit alpha DIB when the context asks for a mask. The image data go
// through the filters' own inflater; CRCs are read and not checked, and
// chunks the reader does not know are skipped, critical ones too. Image data
// that are cut short or corrupt end the picture: the rows decoded so far are
// kept and the read succeeds.

// The filter function. 0, 100, 101, 102, 201, 202, 551 to 557.
VRSImageFilterError ReadPngFile(VRSImageFilterContext* context);
// Walks the chunks after the signature and decodes the picture.
VRSImageFilterError DecodePng(KTFile& file, VRSPngState& state);
// Walks the chunks up to the header, for the information block alone.
VRSImageFilterError ReadPngInfo(KTFile& file, VRSPngState& state);
// The entry function: the picture read, full size and without a mask; the
// second picture is always none, and the transparent palette index -1 when
// there is none.
VRSImageFilterError ImportPngImage(KTImageImporter::Progress progress, int32_t user, const char* path, HGLOBAL* dib,
                                   HGLOBAL* second, int16_t* transparentIndex);
