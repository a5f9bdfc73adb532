#pragma once
// PngReading: a PNG file's bytes read by ReadPngFile as a caller of the
// filter fills its context, with what came back copied out and the blocks
// freed; and the pixels of the DIBs it made, by image row from the top.
#include <cstdint>
#include <vector>

#include <windows.h>

#include "imagefilters/VRSImageFilterContext.h"

struct PngRead {
    VRSImageFilterError status = FilterSuccess;
    // The packed DIBs of the result list's first entry, empty when none.
    std::vector<uint8_t> picture, mask;
    int16_t transparentIndex = -1;
    VRSImageFilterInformation information = {};
    bool listLeft = false;
    std::vector<int32_t> progress;

    const BITMAPINFOHEADER& Header() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(picture.data()); }
    const RGBQUAD* Table() const { return reinterpret_cast<const RGBQUAD*>(picture.data() + 40); }
    // Pixel x of image row y: a palette index up to 8 bits, else 0xRRGGBB.
    uint32_t Pixel(uint32_t x, uint32_t y) const { return PixelOf(picture, x, y); }
    uint32_t Alpha(uint32_t x, uint32_t y) const { return PixelOf(mask, x, y); }
    static uint32_t PixelOf(const std::vector<uint8_t>& dib, uint32_t x, uint32_t y);
};

struct PngRequest {
    bool maskWanted = false;
    bool load = true;
    // The row's progress report that cancels, -1 for none.
    int cancelAt = -1;
};

PngRead ReadPng(const std::vector<uint8_t>& file, const PngRequest& request = {});
