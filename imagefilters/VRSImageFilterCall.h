#pragma once
#include <cstdint>

#include <windows.h>

#include "imagefilters/VRSImageFilterContext.h"
#include "imagefilters/VRSImageFilterEntry.h"

// A reader of one picture format over the filter context.
using VRSImageFilterReader = VRSImageFilterError (*)(VRSImageFilterContext* context);

// What every entry function does: fills a zero context for a full-size
// picture without a mask, runs the reader, copies out the first entry of its
// result list (and the context's transparent index) and frees the list; the
// pictures in the entry become the caller's. 101 for a missing or
// unterminated path; the reader's status when it fails; 202 when it
// succeeds without leaving a picture.
VRSImageFilterError RunImageFilter(VRSImageFilterReader reader, KTImageImporter::Progress progress, int32_t user,
                                   const char* path, VRSImageFilterEntry& first, int16_t& transparentIndex);
// The entry function of a reader that hands out the picture alone: the
// picture of the file into dib (0 on failure); 101 without dib.
VRSImageFilterError ImportPictureWith(VRSImageFilterReader reader, KTImageImporter::Progress progress, int32_t user,
                                      const char* path, HGLOBAL* dib);
