#pragma once
// DibHeader: the header of an uncompressed device-independent bitmap, as the
// graphics tests and benchmarks make their pictures. DibShape: such a header
// followed by room for the largest colour table, laid out as a BITMAPINFO is,
// for the code that copies a header's colour table from behind it.
// GreyColours: a colour table whose entry i is the grey of level i.
#include <cstdint>
#include <vector>

#include <windows.h>

inline BITMAPINFOHEADER DibHeader(int32_t width, int32_t height, int32_t depth, uint32_t coloursUsed = 0) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(depth);
    header.biCompression = BI_RGB;
    header.biClrUsed = coloursUsed;
    return header;
}

struct DibShape {
    DibShape(int32_t width, int32_t height, int32_t depth, uint32_t coloursUsed = 0)
        : header(DibHeader(width, height, depth, coloursUsed)) {}

    BITMAPINFOHEADER header;
    RGBQUAD table[256] = {};
};

inline std::vector<RGBQUAD> GreyColours(int count) {
    std::vector<RGBQUAD> table;
    for (int i = 0; i < count; ++i)
        table.push_back({uint8_t(i), uint8_t(i), uint8_t(i), 0});
    return table;
}
