#pragma once
// BmpWriter: the bytes of a BMP file, field by field, as the image loader's
// tests and benchmark make their pictures: a Windows (40-byte) or OS/2
// (12-byte) header, a colour table, and rows from a pixel function, stored
// bottom row first (or top first for a negative height). Coded pictures take
// their run-length bytes as given. Every header field can be set to a value
// that contradicts the rest, for the damage tests.
#include <cstdint>
#include <functional>
#include <vector>

#include <windows.h>

class BmpWriter {
public:
    // The value of pixel (x, y), y counted from the top: an index up to 8
    // bits, a 5-5-5 word at 16, a 0xRRGGBB colour at 24 and 32 bits.
    using Pixels = std::function<uint32_t(int32_t x, int32_t y)>;

    BmpWriter(int32_t width, int32_t height, int depth);

    BmpWriter& Os2();
    BmpWriter& Colours(std::vector<RGBQUAD> colours);
    BmpWriter& ColoursUsed(uint32_t count);
    BmpWriter& Fill(Pixels pixels);
    // Stores the coded bytes instead of rows, with compression 1 or 2.
    BmpWriter& Coded(uint32_t compression, std::vector<uint8_t> bytes);
    BmpWriter& SizeImage(uint32_t size);
    BmpWriter& DataOffset(uint32_t offset);

    std::vector<uint8_t> Build() const;
    // The rows as stored in the file, uncoded.
    std::vector<uint8_t> Rows() const;

    // Bytes of a stored row, padded to 4.
    int32_t Stride() const;

private:
    void PutPixel(uint8_t* row, int32_t x, uint32_t value) const;

    int32_t width;
    int32_t height;
    int depth;
    bool os2 = false;
    std::vector<RGBQUAD> colours;
    uint32_t coloursUsed = 0;
    Pixels pixels = [](int32_t, int32_t) { return 0u; };
    uint32_t compression = BI_RGB;
    std::vector<uint8_t> coded;
    bool sizeImageSet = false;
    uint32_t sizeImage = 0;
    bool dataOffsetSet = false;
    uint32_t dataOffset = 0;
};
