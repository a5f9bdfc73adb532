#pragma once
#include "vrsfile/KTGlobalBlock.h"

class KTWin32File;
struct KTPackedDib;

// Reads a BMP file (Windows or OS/2 header; 1, 4, 8, 16, 24 or 32 bits; rows
// stored either way up; RLE8 and RLE4 run-length coding) into a packed DIB
// with a full colour table (2^bpp entries up to 8 bits, biClrUsed 0), rows
// uncompressed in the file's order: a top-down file gives a top-down DIB.
//
// Every size comes from the file, so each one is checked before it sizes
// anything: uncoded, the rows must all be in the file; coded, the coded bytes
// must be, and the picture may be no larger than KTPackedDib::LargestPicture
// (a few coded bytes can rightly stand for a large picture: a blank one is
// "end of bitmap" alone). A file that is not a BMP, is cut short or
// contradicts itself is refused.
class KTBmpReader {
public:
    static bool Read(const char* path, KTGlobalBlock& dib);

private:
    struct Header;

    static bool ReadHeader(KTWin32File& file, Header& header);
    static bool FitsInFile(const Header& header, const KTPackedDib& measures);
    // The coded bytes: biSizeImage, or all that follow the data offset.
    static int64_t CodedSize(const Header& header);
    static bool ReadColourTable(KTWin32File& file, const Header& header, const KTPackedDib& measures,
                                RGBQUAD* table);
    static bool ReadRows(KTWin32File& file, const Header& header, const KTPackedDib& measures, uint8_t* rows);
    static bool ReadCoded(KTWin32File& file, const Header& header, const KTPackedDib& measures, uint8_t* rows);
    static void DecodeRuns(const uint8_t* coded, size_t count, int depth, const KTPackedDib& measures, int32_t width,
                           uint8_t* rows);
};
