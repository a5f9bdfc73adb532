#pragma once
#include <cstdint>

#include "vrsfile/KTGlobalBlock.h"
#include "vrsfile/KTImageImporter.h"

// Decodes a picture file into a packed DIB (a 40-byte BITMAPINFOHEADER, its
// colour table, then the rows, bottom row first, each padded to 4 bytes)
// held in locked movable global memory. The reader is chosen by the file
// name's extension: BMP files are read here; PCX, Targa, JPEG, CGM, PNG and
// Photo CD files go to the importer installed for them (KTImageImporter),
// and fail when none is.
//
// The DIB stays in this layer as plain bytes; the graphics code that draws
// it views the same bytes as a DIB of its own.
class KTImageLoader {
public:
    // Frees a previous picture, then reads the file. False when the name has
    // no extension of a format read here, or the reader fails, or what it
    // gives is not a packed DIB that its block holds whole.
    bool Load(const char* path);
    void Free();

    // The packed DIB, bottom row first; null when nothing is loaded.
    const uint8_t* GetDib() const { return dib.Data(); }
    // 40 + 4 x colours + stride x height: the bytes of the packed DIB.
    uint32_t GetDibSize() const { return dibSize; }
    // None of the formats read supplies one, so it is always -1.
    int32_t GetTransparencyKey() const { return transparencyKey; }

    // The text after the name's last dot, when that dot is neither the
    // first character nor inside a folder name; false without one.
    static bool Extension(const char* path, const char*& extension);

private:
    bool Import(KTImageImporter::Format format, const char* path);
    // Makes what a reader gave a bottom-up packed DIB that the block holds;
    // a compressed one, or one cut short, is refused.
    bool Accept();

    KTGlobalBlock dib;
    uint32_t dibSize = 0;
    int32_t transparencyKey = -1;
};
