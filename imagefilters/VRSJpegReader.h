#pragma once
#include <cstdint>
#include <cstdio>

#include <windows.h>

#include "imagefilters/VRSImageFilterContext.h"

struct jpeg_common_struct;

// The JPEG reader: a JPEG file, found from its first start of image, or a
// PICT file whose picture is stored as JPEG bands, decoded by the JPEG
// library into a packed DIB of 8 bits (greyscale, with the grey ramp) or 24
// bits (colour and CMYK), optionally at a reduced scale.

VRSImageFilterError ReadJpegFile(VRSImageFilterContext* context);
// 1 when the file is a PICT holding Photo-JPEG data, its picture's height in
// rows in height and its width field in width; else 0 with the file put
// back where it was.
int32_t ProbePictJpeg(std::FILE* file, int32_t* width, int32_t* height);
// The offset of the next start of image (FF D8 FF) at or after the file's
// position, the file positioned on it; -1, at the end, when there is none.
int64_t FindJpegStart(std::FILE* file);
// The JPEG library's error exit: tells the message, destroys the
// decompression and returns to the read, which ends with 309.
[[noreturn]] void JpegErrorExit(jpeg_common_struct* common);
// The entry function: the picture of the file into dib.
VRSImageFilterError ImportJpegImage(KTImageImporter::Progress progress, int32_t user, const char* path, HGLOBAL* dib);
