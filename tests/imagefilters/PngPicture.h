#pragma once
// PngPicture: a PNG picture of a colour type and depth whose samples follow
// a pattern, written as a file, and what the reader should make of each of
// its pixels: the DIB's value (an index up to 8 bits, else 0xRRGGBB), the
// alpha DIB's, and the colour table.
#include <cstdint>
#include <vector>

#include <windows.h>

struct PngPicture {
    PngPicture(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType);

    // The file, its rows filtered by the filters given (the last repeats) or
    // interlaced, its image data compressed by zlib at that level and split
    // into IDAT chunks of at most piece bytes.
    struct Writing {
        bool interlaced = false;
        std::vector<uint8_t> filters = {0};
        int level = 6;
        size_t piece = 1u << 20;
    };
    std::vector<uint8_t> File(const Writing& writing) const;
    std::vector<uint8_t> File() const { return File(Writing()); }
    // The image data before compression.
    std::vector<uint8_t> Scanlines(const Writing& writing) const;

    uint32_t Channels() const;
    uint32_t BitsPerPixel() const { return Channels() * depth; }
    uint32_t Sample(uint32_t x, uint32_t y, uint32_t channel) const;
    uint32_t ExpectedPixel(uint32_t x, uint32_t y) const;
    uint32_t ExpectedAlpha(uint32_t x, uint32_t y) const;
    std::vector<RGBQUAD> ExpectedTable() const;
    std::vector<uint8_t> Palette() const;

    uint32_t width, height;
    uint8_t depth, colourType;
    std::vector<std::vector<uint8_t>> rows;
};
