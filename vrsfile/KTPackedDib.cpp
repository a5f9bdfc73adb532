#include "vrsfile/KTPackedDib.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
constexpr int64_t Largest = std::numeric_limits<int32_t>::max();
}

bool KTPackedDib::Measure(const BITMAPINFOHEADER& header, KTPackedDib& measures) {
    const int depth = header.biBitCount;
    if (header.biWidth <= 0 || header.biHeight == 0 ||
        !(depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32))
        return false;
    const int64_t stride = Stride(header.biWidth, header.biBitCount);
    const int64_t rows = header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight;
    const int64_t colours = ColourCount(header);
    const int64_t packedSize = int64_t(sizeof(BITMAPINFOHEADER)) + 4 * colours + stride * rows;
    if (stride > Largest || rows > Largest || colours > Largest || packedSize > LargestPicture)
        return false;
    measures = {int32_t(stride), int32_t(rows), int32_t(colours), int32_t(stride * rows), int32_t(packedSize)};
    return true;
}

uint32_t KTPackedDib::ColourCount(const BITMAPINFOHEADER& header) {
    if (header.biClrUsed != 0)
        return header.biClrUsed;
    return header.biBitCount <= 8 ? 1u << header.biBitCount : 0;
}

bool KTPackedDib::MeasureBlock(const void* data, size_t size, KTPackedDib& measures) {
    if (!data || size < sizeof(BITMAPINFOHEADER))
        return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, data, sizeof header);
    return header.biSize == sizeof(BITMAPINFOHEADER) && header.biCompression == BI_RGB &&
           Measure(header, measures) && size_t(measures.packedSize) <= size;
}

void KTPackedDib::FlipToBottomUp(BITMAPINFOHEADER& header, const KTPackedDib& measures) {
    if (header.biHeight > 0)
        return;
    uint8_t* bits = reinterpret_cast<uint8_t*>(&header + 1) + size_t(measures.colours) * sizeof(RGBQUAD);
    for (int32_t top = 0, bottom = measures.rows - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(bits + size_t(top) * measures.stride, bits + size_t(top + 1) * measures.stride,
                         bits + size_t(bottom) * measures.stride);
    header.biHeight = measures.rows;
}
