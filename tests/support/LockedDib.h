#pragma once
// LockedDib: a packed DIB in global memory that a reader handed out, owned
// and held locked by the test: its header, its colour table and its pixels
// by rows counted from the top, whatever the row order. Freed at the end.
#include <cstdint>
#include <cstring>

#include <windows.h>

class LockedDib {
public:
    explicit LockedDib(HGLOBAL handle) : handle(handle) {
        data = handle ? static_cast<uint8_t*>(GlobalLock(handle)) : nullptr;
        if (data)
            std::memcpy(&header, data, sizeof(header));
    }
    LockedDib(const LockedDib&) = delete;
    LockedDib& operator=(const LockedDib&) = delete;
    ~LockedDib() {
        if (data)
            GlobalUnlock(handle);
        if (handle)
            GlobalFree(handle);
    }

    bool Valid() const { return data != nullptr; }
    const BITMAPINFOHEADER& Header() const { return header; }
    const RGBQUAD& Colour(int index) const {
        return reinterpret_cast<const RGBQUAD*>(data + header.biSize)[index];
    }
    int32_t Stride() const { return (header.biWidth * header.biBitCount + 31) / 32 * 4; }
    // Row y counted from the top of the picture.
    const uint8_t* Row(int32_t y) const {
        const int32_t rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
        const int32_t stored = header.biHeight < 0 ? y : rows - 1 - y;
        return data + header.biSize + header.biClrUsed * sizeof(RGBQUAD) + size_t(stored) * Stride();
    }
    // The value of pixel x of row y for depths up to 8; blue, green and red
    // packed as 0xRRGGBB for 24 bits.
    uint32_t Pixel(int32_t x, int32_t y) const {
        const uint8_t* row = Row(y);
        switch (header.biBitCount) {
        case 1:
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4:
            return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
        case 8:
            return row[x];
        default:
            return uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
        }
    }

private:
    HGLOBAL handle;
    uint8_t* data = nullptr;
    BITMAPINFOHEADER header = {};
};
