#pragma once
#include <cstdint>

#include <windows.h>

#include "imagefilters/VRSImageFilterContext.h"

// The Targa reader: raw and run-length coded colour-mapped, truecolour and
// grey pictures, read into a packed DIB of 24 bits (truecolour) or of 8 bits
// with a colour table; a 32-bit picture also gives its alpha as an 8-bit
// grey DIB when the context asks for a mask.

VRSImageFilterError ReadTgaFile(VRSImageFilterContext* context);
// The entry function: the picture of the file into dib, and into mask the
// mask that the entry never asks for, so always 0.
VRSImageFilterError ImportTgaImage(KTImageImporter::Progress progress, int32_t user, const char* path, HGLOBAL* dib,
                                   HGLOBAL* mask);
