#pragma once
#include <cstdint>

#include <windows.h>

#include "imagefilters/VRSImageFilterContext.h"
#include "imagefilters/VRSImageFilterEntry.h"

// The result list of a filter: a zero-filled movable block of
// VRSImageFilterEntry records whose handle, count and kind the context holds.

// A list of count entries; 101 for a bad context or a count of 0, 102
// without memory.
VRSImageFilterError FilterAllocImageList(VRSImageFilterContext* context, uint16_t count, int32_t kind);
// Clears entry index and fills it from the picture's header (and the mask's,
// when there is one); with fillInformation also the information block's
// picture fields. 101 when the context, the list or the picture is missing,
// the index lies outside the list, or the picture is not a packed DIB.
VRSImageFilterError FilterSetImage(VRSImageFilterContext* context, uint16_t index, bool fillInformation,
                                   HGLOBAL picture, HGLOBAL mask);
// A one-entry list of kind 1 holding the picture and mask, with the
// information block filled; on failure no list is left behind and the
// pictures stay the caller's.
VRSImageFilterError FilterStoreDib(VRSImageFilterContext* context, HGLOBAL picture, HGLOBAL mask);
// What every reader does first: checks the context (101), reports 0 of
// 100 (a cancel gives 100), checks the path (101) and clears the result list.
VRSImageFilterError FilterStartRead(VRSImageFilterContext* context);
// The last progress report of a read: 100 of 100. When its answer cancels,
// the result list and its pictures are freed and the status is 100.
VRSImageFilterError FilterReportDone(VRSImageFilterContext& context);
// Frees the context's result list (not the pictures in it) and clears it.
void FilterFreeImageList(VRSImageFilterContext& context);
// The header of a packed DIB as the filters make them: bottom-up, BI_RGB,
// rows padded to 4 bytes, colours used and important as given.
BITMAPINFOHEADER FilterDibHeader(int32_t width, int32_t height, int32_t depth, uint32_t colours);
// Writes the 256-entry grey ramp, entry i (i, i, i).
void FilterWriteGreyRamp(RGBQUAD* table);
// True for an 8-bit DIB whose colour table is the grey ramp (i, i, i), and
// for depths above 8; false for 1, 4 and 24 bits and other 8-bit tables.
// A biClrUsed of 0 compares nothing, so such a DIB counts as grey.
bool IsGreyScaleDib(HGLOBAL picture);
