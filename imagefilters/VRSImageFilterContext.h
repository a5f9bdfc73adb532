#pragma once
#include <cstdint>

#include <windows.h>

#include "imagefilters/VRSImageFilterError.h"
#include "vrsfile/KTImageImporter.h"

// The request to an image filter and the place of its results: one
// byte-packed record, zero-filled by its maker, whose size field every reader
// checks before it touches anything else. The filters are plain functions
// over it, so that any caller can fill one in without the filters' classes.

#pragma pack(push, 1)

// Told to the progress callback: the caller's value, and how far the read
// has come (the filters count done out of a total of 100).
struct VRSImageFilterProgress {
    int32_t user;
    int32_t done;
    int32_t total;
};

// What a reader found out about the picture, also in information-only mode.
struct VRSImageFilterInformation {
    uint16_t kind;     // filter specific: PCX version, Targa image type, JPEG progressive...
    uint16_t variant;  // filter specific: PCX encoding, Targa run-length coded, JPEG arithmetic...
    int32_t width;
    int32_t height;
    uint8_t reserved1[9];
    uint16_t bits[2];   // the file's depth; the second word the DIB's bit count
    uint16_t planes[2]; // the file's planes; the second word the DIB's planes
    int32_t colours;
    int32_t imageBytes;
    int32_t fileSize;
    int32_t grey;
    uint16_t formatFlag; // JPEG: the file is a PICT holding JPEG bands
};

struct VRSImageFilterContext {
    // The size field that every reader asks for.
    static constexpr uint32_t RecordSize = 4157;
    static constexpr size_t PathSize = 512;

    uint32_t size;
    uint8_t reserved1[8];
    KTImageImporter::Progress callback; // given the progress record; non-zero cancels
    uint8_t reserved2[4];
    VRSImageFilterProgress progress;
    uint32_t words[2]; // set by the entry functions to 1 and 0, read by no filter
    uint8_t reserved3[68];
    char path[PathSize]; // zero-terminated
    uint8_t reserved4[516];
    uint32_t load;        // 1: decode the picture; 0: the information block only
    uint32_t maskWanted;  // PNG and Targa: also an alpha mask picture
    uint8_t reserved5[4];
    uint32_t sizeWanted;  // JPEG: decode at a reduced scale
    int32_t wantedWidth;  // JPEG: the smallest acceptable decoded size
    int32_t wantedHeight;
    uint8_t reserved6[66];
    VRSImageFilterInformation information;
    uint8_t reserved7[2852];
    int32_t severalPictures; // the result list holds more than one picture
    int32_t listKind;
    int16_t transparentIndex; // PNG: the transparent palette index, -1 for none
    uint16_t pictureCount;    // entries of the result list
    int32_t listValue;
    HGLOBAL resultList; // movable block of VRSImageFilterEntry records, or 0
    uint8_t reserved8[12];
};

#pragma pack(pop)

static_assert(sizeof(VRSImageFilterInformation) == 47);
static_assert(sizeof(VRSImageFilterContext) == VRSImageFilterContext::RecordSize);

// The checks and the progress report that every reader makes.
// 101 unless the context is there and its size field is the record's.
VRSImageFilterError FilterCheckContext(const VRSImageFilterContext* context);
// 101 for an empty path, and for one that fills its field with no terminator
// (a reader would run past the field).
VRSImageFilterError FilterCheckPath(const VRSImageFilterContext& context);
// Sets done out of a total of 100 and tells the callback, when there is one;
// true when its answer asks to cancel.
bool FilterReportProgress(VRSImageFilterContext& context, int32_t done);
// 2 to the power of the bits, the information block's colour count, held at
// the largest int32 where it would not fit (32 bits and more).
int32_t FilterColourCount(int32_t bits);
// A size or count worked out in 64 bits, for an information field of 32:
// held at the largest int32 where it would not fit.
int32_t FilterSaturated(int64_t value);
