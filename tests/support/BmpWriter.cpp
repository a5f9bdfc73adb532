#include "tests/support/BmpWriter.h"

#include <cstdlib>

#include "foundation/KTLittleEndian.h"
#include "tests/support/ByteEdits.h"
#include "vrsfile/KTPackedDib.h"

BmpWriter::BmpWriter(int32_t width, int32_t height, int depth) : width(width), height(height), depth(depth) {}

BmpWriter& BmpWriter::Os2() {
    os2 = true;
    return *this;
}

BmpWriter& BmpWriter::Colours(std::vector<RGBQUAD> table) {
    colours = std::move(table);
    return *this;
}

BmpWriter& BmpWriter::ColoursUsed(uint32_t count) {
    coloursUsed = count;
    return *this;
}

BmpWriter& BmpWriter::Fill(Pixels function) {
    pixels = std::move(function);
    return *this;
}

BmpWriter& BmpWriter::Coded(uint32_t codedCompression, std::vector<uint8_t> bytes) {
    compression = codedCompression;
    coded = std::move(bytes);
    return *this;
}

BmpWriter& BmpWriter::SizeImage(uint32_t size) {
    sizeImageSet = true;
    sizeImage = size;
    return *this;
}

BmpWriter& BmpWriter::DataOffset(uint32_t offset) {
    dataOffsetSet = true;
    dataOffset = offset;
    return *this;
}

int32_t BmpWriter::Stride() const { return int32_t(KTPackedDib::Stride(width, depth)); }

void BmpWriter::PutPixel(uint8_t* row, int32_t x, uint32_t value) const {
    switch (depth) {
    case 1:
    case 4:
    case 8: {
        const int perByte = 8 / depth;
        const int shift = (perByte - 1 - x % perByte) * depth;
        row[x / perByte] |= uint8_t((value & ((1u << depth) - 1)) << shift);
        break;
    }
    case 16:
        StoreLittleEndian16(row + 2 * x, uint16_t(value));
        break;
    default: {
        uint8_t* pixel = row + x * (depth / 8);
        pixel[0] = uint8_t(value);
        pixel[1] = uint8_t(value >> 8);
        pixel[2] = uint8_t(value >> 16);
    }
    }
}

std::vector<uint8_t> BmpWriter::Rows() const {
    const int32_t rows = std::abs(height), stride = Stride();
    std::vector<uint8_t> bytes(size_t(rows) * stride, 0);
    for (int32_t y = 0; y < rows; ++y) {
        const int32_t stored = height < 0 ? y : rows - 1 - y;
        for (int32_t x = 0; x < width; ++x)
            PutPixel(bytes.data() + size_t(stored) * stride, x, pixels(x, y));
    }
    return bytes;
}

std::vector<uint8_t> BmpWriter::Build() const {
    const std::vector<uint8_t> data = compression == BI_RGB ? Rows() : coded;
    const uint32_t infoSize = os2 ? 12 : 40;
    const uint32_t tableSize = uint32_t(colours.size()) * (os2 ? 3 : 4);
    const uint32_t offset = dataOffsetSet ? dataOffset : 14 + infoSize + tableSize;
    std::vector<uint8_t> bytes = {'B', 'M'};
    Append32(bytes, offset + uint32_t(data.size()));
    Append32(bytes, 0);
    Append32(bytes, offset);
    Append32(bytes, infoSize);
    if (os2) {
        Append16(bytes, uint16_t(width));
        Append16(bytes, uint16_t(height));
        Append16(bytes, 1);
        Append16(bytes, uint16_t(depth));
    } else {
        Append32(bytes, uint32_t(width));
        Append32(bytes, uint32_t(height));
        Append16(bytes, 1);
        Append16(bytes, uint16_t(depth));
        Append32(bytes, compression);
        Append32(bytes, sizeImageSet ? sizeImage : uint32_t(data.size()));
        Append32(bytes, 2835);
        Append32(bytes, 2835);
        Append32(bytes, coloursUsed);
        Append32(bytes, 0);
    }
    for (const RGBQUAD& colour : colours) {
        bytes.insert(bytes.end(), {colour.rgbBlue, colour.rgbGreen, colour.rgbRed});
        if (!os2)
            bytes.push_back(0);
    }
    bytes.resize(offset, 0);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}
