#pragma once
// JpegWriter: JPEG files made through the JPEG library's own compressor, at
// quality 100: greyscale, RGB or CMYK samples, baseline, progressive or
// arithmetic-coded, with a density; and PictWithBands, the 701-byte prefix
// of a PICT holding Photo-JPEG bands followed by the bands.
#include <cstdint>
#include <vector>

struct JpegPicture {
    int width = 0;
    int height = 0;
    int components = 3; // 1 greyscale, 3 RGB, 4 CMYK
    std::vector<uint8_t> samples; // rows from the top, components per pixel
    bool progressive = false;
    bool arithmetic = false;
    int densityUnit = 0; // 1 dots per inch, 2 dots per centimetre
    int xDensity = 1;
    int yDensity = 1;
};

// A picture of one colour, given as its components.
JpegPicture JpegOfColour(int width, int height, const std::vector<uint8_t>& colour);
std::vector<uint8_t> JpegBytes(const JpegPicture& picture);
std::vector<uint8_t> PictWithBands(uint16_t height, const std::vector<std::vector<uint8_t>>& bands);
