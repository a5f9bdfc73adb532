#include "tests/support/JpegWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

JpegPicture JpegOfColour(int width, int height, const std::vector<uint8_t>& colour) {
    JpegPicture picture;
    picture.width = width;
    picture.height = height;
    picture.components = int(colour.size());
    for (int i = 0; i < width * height; ++i)
        picture.samples.insert(picture.samples.end(), colour.begin(), colour.end());
    return picture;
}

std::vector<uint8_t> JpegBytes(const JpegPicture& picture) {
    jpeg_compress_struct compressor = {};
    jpeg_error_mgr errors = {};
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = JDIMENSION(picture.width);
    compressor.image_height = JDIMENSION(picture.height);
    compressor.input_components = picture.components;
    compressor.in_color_space = picture.components == 1 ? JCS_GRAYSCALE : picture.components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 100, TRUE);
    if (picture.progressive)
        jpeg_simple_progression(&compressor);
    compressor.arith_code = picture.arithmetic ? TRUE : FALSE;
    compressor.density_unit = UINT8(picture.densityUnit);
    compressor.X_density = UINT16(picture.xDensity);
    compressor.Y_density = UINT16(picture.yDensity);
    jpeg_start_compress(&compressor, TRUE);
    std::vector<uint8_t> row;
    while (compressor.next_scanline < compressor.image_height) {
        const size_t rowBytes = size_t(picture.width) * picture.components;
        row.assign(picture.samples.begin() + compressor.next_scanline * rowBytes,
                   picture.samples.begin() + (compressor.next_scanline + 1) * rowBytes);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    jpeg_finish_compress(&compressor);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&compressor);
    std::free(buffer);
    return bytes;
}

std::vector<uint8_t> PictWithBands(uint16_t height, const std::vector<std::vector<uint8_t>>& bands) {
    std::vector<uint8_t> bytes(701, 0);
    bytes[544] = uint8_t(height >> 8);
    bytes[545] = uint8_t(height);
    std::memcpy(&bytes[689], "Photo - JPEG", 12);
    for (const std::vector<uint8_t>& band : bands)
        bytes.insert(bytes.end(), band.begin(), band.end());
    return bytes;
}
