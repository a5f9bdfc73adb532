#pragma once
// PngWriter: PNG files for the reader's tests and the fixtures: the
// signature, chunks with their CRCs, and the image data as PNG stores them.
// Scanlines turns rows of pixel bytes into the image data's rows, each behind
// a filter byte, filtered by that filter (0 to 4) or by a filter per row,
// and Adam7 into the seven passes of an interlaced picture.
#include <cstdint>
#include <string>
#include <vector>

class PngWriter {
public:
    explicit PngWriter(bool signature = true);

    PngWriter& Chunk(const std::string& type, const std::vector<uint8_t>& data);
    // A chunk whose length field says what it is told, whatever data follow.
    PngWriter& ChunkClaiming(const std::string& type, uint32_t length, const std::vector<uint8_t>& data);
    PngWriter& Header(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, uint8_t interlace = 0);
    // The stream split into IDAT chunks of at most piece bytes.
    PngWriter& ImageData(const std::vector<uint8_t>& stream, size_t piece = 1u << 20);
    PngWriter& End();

    const std::vector<uint8_t>& Bytes() const { return bytes; }

    // Each row of the picture (its bytes as PNG holds them) behind its filter
    // byte, filtered with the row's filter (the last given repeats); bpp is
    // the bytes per complete pixel, at least 1.
    static std::vector<uint8_t> Scanlines(const std::vector<std::vector<uint8_t>>& rows, uint32_t bpp,
                                          const std::vector<uint8_t>& filters = {0});
    // The seven passes of the picture, whose rows hold pixels of
    // bitsPerPixel bits, as rows of the passes' own (each pass's list may be
    // empty); with PassScanlines, the image data of an interlaced picture.
    static std::vector<std::vector<std::vector<uint8_t>>> Adam7(const std::vector<std::vector<uint8_t>>& rows,
                                                                uint32_t width, uint32_t bitsPerPixel);
    static std::vector<uint8_t> PassScanlines(const std::vector<std::vector<std::vector<uint8_t>>>& passes,
                                              uint32_t bitsPerPixel);

private:
    std::vector<uint8_t> bytes;
};
