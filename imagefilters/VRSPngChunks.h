#pragma once
#include <cstdint>

#include "imagefilters/VRSImageFilterError.h"

class KTFile;
struct VRSPngState;

// The handlers of the PNG chunks the reader knows, each given the file at
// the chunk's data and the data's length from the chunk header, and each
// reading exactly that much (when it succeeds). 202 for a short read.

// IHDR: 553 unless 13 bytes; 551 for values outside PNG's own. Sets up the
// passes and fills the information block; when loading, makes the picture
// (and for colour types 4 and 6 the alpha DIB), the buffers and the
// inflater: 102 without memory, 202 when the rest of the file could not
// fill the picture even at the best compression.
VRSImageFilterError ReadPngHeader(KTFile& file, VRSPngState& state, uint32_t length);
// PLTE: 554 for a length not a multiple of 3 or over 768 bytes. A palette
// picture takes the colours into its table.
VRSImageFilterError ReadPngPalette(KTFile& file, VRSPngState& state, uint32_t length);
// tRNS: 551 beside an alpha channel; for a palette picture 554 for more
// entries than colours, else the first fully transparent index is kept.
// Grey and RGB pictures skip it.
VRSImageFilterError ReadPngTransparency(KTFile& file, VRSPngState& state, uint32_t length);
// IDAT: inflates the chunk's data into the rows. 202 for data that are cut
// short or corrupt, which ends the picture; 102 when the inflater has no
// memory; 100, 556, 557 from the rows.
VRSImageFilterError ReadPngImageData(KTFile& file, VRSPngState& state, uint32_t length);

// Reads exactly count bytes; false for a failed or short read.
bool ReadPngBytes(KTFile& file, void* buffer, uint32_t count);
// PNG's numbers are big-endian.
uint32_t PngBigEndian32(const uint8_t* bytes);
// Skips count bytes of the file in pieces of 1024 (a chunk's unknown data,
// which may claim any length).
VRSImageFilterError SkipPngBytes(KTFile& file, uint32_t count);
