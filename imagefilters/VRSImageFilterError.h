#pragma once
#include <cstdint>

// The status every image filter returns; 0 is success.
enum VRSImageFilterError : uint16_t {
    FilterSuccess = 0,
    FilterCancelled = 100,      // the progress callback asked to stop
    FilterBadArgument = 101,    // bad context, empty or unterminated path, missing argument
    FilterNoMemory = 102,       // no memory, or more than the filters' memory limit
    FilterCannotOpen = 201,     // the file cannot be opened
    FilterBadFile = 202,        // read error, short file or corrupt data
    FilterJpegError = 309,      // JPEG decoding error, or no JPEG start of image
    FilterBadPcx = 314,         // not a PCX file, not run-length coded, or an unsupported depth
    FilterBadTarga = 317,       // Targa picture too small, unsupported depth or bad colour map
    FilterBadCgm = 332,         // CGM encoding, partition, VDC type or precision not read
    FilterTooManyBands = 512,   // a PICT with more JPEG bands than the band table holds
    FilterPngSignature = 551,   // PNG signature or header values, or transparency beside alpha
    FilterPngChunkOrder = 552,  // PNG chunk out of order
    FilterPngHeaderSize = 553,  // PNG header chunk not 13 bytes
    FilterPngPalette = 554,     // PNG palette or transparency length
    FilterPngNoHeader = 555,    // PNG image data or end chunk before the header
    FilterPngRowFilter = 556,   // PNG row filter type above 4
    FilterPngLayout = 557,      // PNG sample layout not read
    FilterTooLarge = 602,       // PCX or Targa width or height out of range
    FilterDibFailed = 801,      // converting a bitmap to a DIB failed
};
