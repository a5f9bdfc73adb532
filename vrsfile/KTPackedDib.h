#pragma once
#include <cstddef>
#include <cstdint>

#include <windows.h>

// The measures of a packed DIB (a 40-byte BITMAPINFOHEADER, its colour
// table, then the rows padded to 4 bytes), worked out in 64 bits from a
// header that may come from a damaged file. A header is refused when its
// width is not positive, its height is 0, its depth is not one of 1, 4, 8,
// 16, 24 and 32 bits, or its packed form would be larger than LargestPicture.
struct KTPackedDib {
    // The most bytes one packed picture may take: the resource manager's
    // largest budget (256 MB), all it ever gives the resources held at once.
    // A larger picture could never be held; any smaller one may be, however
    // few bytes its file codes it in.
    static constexpr int64_t LargestPicture = 256 << 20;

    int32_t stride = 0;     // bytes per row
    int32_t rows = 0;       // whatever the row order
    int32_t colours = 0;    // colour-table entries
    int32_t imageSize = 0;  // stride x rows
    int32_t packedSize = 0; // header, table and rows

    static bool Measure(const BITMAPINFOHEADER& header, KTPackedDib& measures);
    // Whether the bytes hold a whole uncompressed packed DIB: a 40-byte
    // header that measures, and its table and rows within the size.
    static bool MeasureBlock(const void* data, size_t size, KTPackedDib& measures);
    // The entries of a header's colour table: biClrUsed, or 2^bpp for up to
    // 8 bits when biClrUsed is 0, else none.
    static uint32_t ColourCount(const BITMAPINFOHEADER& header);
    // Bytes per row of a picture of that width and depth, padded to 4 bytes.
    static int64_t Stride(int64_t width, int64_t depth) { return (width * depth + 31) / 32 * 4; }
    // Turns the rows of a top-down packed DIB upside down and makes its
    // height positive; a bottom-up one is left alone.
    static void FlipToBottomUp(BITMAPINFOHEADER& header, const KTPackedDib& measures);
};
