/*
 * Builds PNG pictures with predictable contents and reckons what a reader should return for them.
 * The constructor packs the values of Sample into rows; Scanlines filters or interlaces those
 * rows, and File compresses them and wraps them in chunks. The expected pixels and alphas are
 * computed from Sample again, not from the packed rows, so a packing mistake shows up as a
 * mismatch.
 */
#include "tests/imagefilters/PngPicture.h"

#include <zlib.h>

#include "tests/support/PngWriter.h"
#include "tests/support/ZlibStreams.h"

PngPicture::PngPicture(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType)
    : width(width), height(height), depth(depth), colourType(colourType) {
    for (uint32_t y = 0; y < height; ++y) {
        std::vector<uint8_t> row((size_t(width) * BitsPerPixel() + 7) / 8, 0);
        uint32_t at = 0;
        for (uint32_t x = 0; x < width; ++x)
            for (uint32_t c = 0; c < Channels(); ++c, at += depth) {
                const uint32_t sample = Sample(x, y, c);
                if (depth == 16) {
                    row[at / 8] = uint8_t(sample >> 8);
                    row[at / 8 + 1] = uint8_t(sample);
                } else {
                    // Samples fill a byte from its high bits down: at depth 2 the second sample
                    // (at = 2) is shifted left by 8 - 2 - 2 = 4.
                    row[at / 8] |= uint8_t(sample << (8 - depth - at % 8));
                }
            }
        rows.push_back(row);
    }
}

uint32_t PngPicture::Channels() const {
    // Indexed by colour type. 1 and 5 are not PNG types and give 0 channels; a type above 6 would
    // read past the table.
    static constexpr uint32_t ByType[] = {1, 0, 3, 1, 2, 0, 4};
    return ByType[colourType];
}

uint32_t PngPicture::Sample(uint32_t x, uint32_t y, uint32_t channel) const {
    if (depth == 16)
        return (x * 7919 + y * 10427 + channel * 31337 + 11) & 0xFFFF;
    return (x * 7 + y * 13 + channel * 29 + 5) % (1u << depth);
}

uint32_t PngPicture::ExpectedPixel(uint32_t x, uint32_t y) const {
    const auto high = [&](uint32_t channel) { return depth == 16 ? Sample(x, y, channel) >> 8 : Sample(x, y, channel); };
    if (colourType == 2 || colourType == 6)
        return high(0) << 16 | high(1) << 8 | high(2);
    return high(0);
}

uint32_t PngPicture::ExpectedAlpha(uint32_t x, uint32_t y) const {
    // Alpha comes after the colour channels, so this holds for types 4 and 6 only.
    const uint32_t channel = colourType == 4 ? 1 : 3;
    return depth == 16 ? Sample(x, y, channel) >> 8 : Sample(x, y, channel);
}

std::vector<uint8_t> PngPicture::Palette() const {
    std::vector<uint8_t> palette;
    for (uint32_t i = 0; i < (1u << depth); ++i)
        palette.insert(palette.end(), {uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 7)});
    return palette;
}

std::vector<RGBQUAD> PngPicture::ExpectedTable() const {
    std::vector<RGBQUAD> table;
    if (colourType == 3) {
        const std::vector<uint8_t> palette = Palette();
        for (size_t i = 0; i < palette.size(); i += 3)
            table.push_back({palette[i + 2], palette[i + 1], palette[i], 0});
    } else if (colourType == 0 || colourType == 4) {
        // 16-bit grey keeps only its high byte in the DIB, hence 256 greys for it. At depth 2 the
        // levels are 0, 85, 170 and 255.
        const uint32_t levels = 1u << (depth == 16 ? 8 : depth);
        for (uint32_t i = 0; i < levels; ++i) {
            const uint8_t grey = uint8_t(i * 255 / (levels - 1));
            table.push_back({grey, grey, grey, 0});
        }
    }
    return table;
}

std::vector<uint8_t> PngPicture::Scanlines(const Writing& writing) const {
    if (writing.interlaced)
        return PngWriter::PassScanlines(PngWriter::Adam7(rows, width, BitsPerPixel()), BitsPerPixel());
    // Filters work on whole bytes, so pixels under 8 bits count as 1 byte.
    return PngWriter::Scanlines(rows, (BitsPerPixel() + 7) / 8, writing.filters);
}

std::vector<uint8_t> PngPicture::File(const Writing& writing) const {
    PngWriter png;
    png.Header(width, height, depth, colourType, writing.interlaced);
    if (colourType == 3)
        png.Chunk("PLTE", Palette());
    png.ImageData(Compressed(Scanlines(writing), writing.level, Z_DEFAULT_STRATEGY), writing.piece);
    return png.End().Bytes();
}
