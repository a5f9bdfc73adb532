#include "tests/support/PngWriter.h"

#include <algorithm>
#include <cstdlib>

namespace {

void AppendBigEndian(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(value >> shift));
}

uint32_t Crc(const std::vector<uint8_t>& bytes, size_t from) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

uint8_t Paeth(int left, int above, int upperLeft) {
    const int estimate = left + above - upperLeft;
    const int a = std::abs(estimate - left), b = std::abs(estimate - above), c = std::abs(estimate - upperLeft);
    if (a <= b && a <= c)
        return uint8_t(left);
    return uint8_t(b <= c ? above : upperLeft);
}

uint32_t Bits(const std::vector<uint8_t>& row, uint32_t at, uint32_t count) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < count; ++i, ++at)
        value = value << 1 | (row[at / 8] >> (7 - at % 8) & 1);
    return value;
}

void PutBits(std::vector<uint8_t>& row, uint32_t at, uint32_t count, uint32_t value) {
    for (uint32_t i = 0; i < count; ++i, ++at)
        if (value >> (count - 1 - i) & 1)
            row[at / 8] |= uint8_t(0x80 >> at % 8);
}

} // namespace

PngWriter::PngWriter(bool signature) {
    if (signature)
        bytes = {137, 80, 78, 71, 13, 10, 26, 10};
}

PngWriter& PngWriter::Chunk(const std::string& type, const std::vector<uint8_t>& data) {
    return ChunkClaiming(type, uint32_t(data.size()), data);
}

PngWriter& PngWriter::ChunkClaiming(const std::string& type, uint32_t length, const std::vector<uint8_t>& data) {
    AppendBigEndian(bytes, length);
    const size_t typeAt = bytes.size();
    bytes.insert(bytes.end(), type.begin(), type.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    AppendBigEndian(bytes, Crc(bytes, typeAt));
    return *this;
}

PngWriter& PngWriter::Header(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, uint8_t interlace) {
    std::vector<uint8_t> data;
    AppendBigEndian(data, width);
    AppendBigEndian(data, height);
    data.insert(data.end(), {depth, colourType, 0, 0, interlace});
    return Chunk("IHDR", data);
}

PngWriter& PngWriter::ImageData(const std::vector<uint8_t>& stream, size_t piece) {
    for (size_t at = 0; at < stream.size(); at += piece)
        Chunk("IDAT", std::vector<uint8_t>(stream.begin() + at, stream.begin() + std::min(stream.size(), at + piece)));
    return *this;
}

PngWriter& PngWriter::End() { return Chunk("IEND", {}); }

std::vector<uint8_t> PngWriter::Scanlines(const std::vector<std::vector<uint8_t>>& rows, uint32_t bpp,
                                          const std::vector<uint8_t>& filters) {
    std::vector<uint8_t> lines;
    std::vector<uint8_t> prior;
    for (size_t y = 0; y < rows.size(); ++y) {
        const std::vector<uint8_t>& row = rows[y];
        prior.resize(row.size(), 0);
        const uint8_t filter = filters[std::min(y, filters.size() - 1)];
        lines.push_back(filter);
        for (size_t i = 0; i < row.size(); ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0, above = prior[i],
                      upperLeft = i >= bpp ? prior[i - bpp] : 0;
            const int predictions[] = {0, left, above, (left + above) / 2, Paeth(left, above, upperLeft)};
            lines.push_back(uint8_t(row[i] - (filter < 5 ? predictions[filter] : 0)));
        }
        prior = row;
    }
    return lines;
}

std::vector<std::vector<std::vector<uint8_t>>> PngWriter::Adam7(const std::vector<std::vector<uint8_t>>& rows,
                                                                uint32_t width, uint32_t bitsPerPixel) {
    static constexpr uint32_t ColumnStart[] = {0, 4, 0, 2, 0, 1, 0}, ColumnStep[] = {8, 8, 4, 4, 2, 2, 1};
    static constexpr uint32_t RowStart[] = {0, 0, 4, 0, 2, 0, 1}, RowStep[] = {8, 8, 8, 4, 4, 2, 2};
    std::vector<std::vector<std::vector<uint8_t>>> passes(7);
    for (uint32_t pass = 0; pass < 7; ++pass) {
        for (uint32_t y = RowStart[pass]; y < rows.size(); y += RowStep[pass]) {
            std::vector<uint8_t> row;
            uint32_t pixels = 0;
            for (uint32_t x = ColumnStart[pass]; x < width; x += ColumnStep[pass], ++pixels) {
                row.resize((size_t(pixels + 1) * bitsPerPixel + 7) / 8, 0);
                // Whole bytes at a time: a pixel may have more bits than a
                // number holds.
                for (uint32_t bit = 0; bit < bitsPerPixel; bit += 8) {
                    const uint32_t count = std::min(8u, bitsPerPixel - bit);
                    PutBits(row, pixels * bitsPerPixel + bit, count, Bits(rows[y], x * bitsPerPixel + bit, count));
                }
            }
            if (pixels)
                passes[pass].push_back(row);
        }
    }
    return passes;
}

std::vector<uint8_t> PngWriter::PassScanlines(const std::vector<std::vector<std::vector<uint8_t>>>& passes,
                                              uint32_t bitsPerPixel) {
    std::vector<uint8_t> lines;
    for (const auto& pass : passes) {
        const std::vector<uint8_t> passLines = Scanlines(pass, (bitsPerPixel + 7) / 8, {4});
        lines.insert(lines.end(), passLines.begin(), passLines.end());
    }
    return lines;
}
