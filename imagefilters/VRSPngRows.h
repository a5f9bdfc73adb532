#pragma once
#include <cstdint>

#include "imagefilters/VRSImageFilterError.h"

struct VRSPngState;

// The rows of a PNG picture, from the inflated image data into its DIBs.

// The passes of the header's picture: one, or the seven of Adam7, each with
// its pixels, bytes and rows (none where the picture is too small to reach
// into it).
void SetUpPngPasses(VRSPngState& state);
// Takes inflated bytes: a filter byte and a row's bytes at a time, each row
// unfiltered and placed as it completes; bytes after the last row of the
// last pass are ignored. 0, 100 when the progress callback cancels, 556 or
// 557.
VRSImageFilterError AssemblePngRows(VRSPngState& state, const uint8_t* bytes, uint32_t count);
// Reverses the row filter of the raw row into the reconstructed one, which
// then becomes the prior row. 0, or 556 for a filter type above 4.
VRSImageFilterError UnfilterPngRow(VRSPngState& state);
