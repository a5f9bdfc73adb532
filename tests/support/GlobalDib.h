#pragma once
// GlobalDib: a packed DIB in movable global memory, as the image filters hand
// out their pictures, for the tests of the code that takes them; and
// DibOfBlock, the header of one such block, read back.
#include <cstdint>
#include <cstring>
#include <vector>

#include <windows.h>

#include "tests/support/DibHeader.h"

inline HGLOBAL GlobalDib(int32_t width, int32_t height, int32_t depth, const std::vector<RGBQUAD>& table = {}) {
    BITMAPINFOHEADER header = DibHeader(width, height, depth, uint32_t(table.size()));
    const size_t stride = size_t(width * depth + 31) / 32 * 4;
    header.biSizeImage = DWORD(stride * size_t(height < 0 ? -height : height));
    const size_t tableBytes = table.size() * sizeof(RGBQUAD);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(header) + tableBytes + header.biSizeImage);
    auto* data = static_cast<uint8_t*>(GlobalLock(block));
    std::memcpy(data, &header, sizeof(header));
    if (tableBytes)
        std::memcpy(data + sizeof(header), table.data(), tableBytes);
    GlobalUnlock(block);
    return block;
}

inline BITMAPINFOHEADER DibOfBlock(HGLOBAL block) {
    BITMAPINFOHEADER header = {};
    const void* data = GlobalLock(block);
    std::memcpy(&header, data, sizeof(header));
    GlobalUnlock(block);
    return header;
}
