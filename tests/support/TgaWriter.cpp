#include "tests/support/TgaWriter.h"

#include <algorithm>

#include "tests/support/ByteEdits.h"

TgaFields TgaOf(int width, int height, int depth, uint8_t imageType) {
    TgaFields fields;
    fields.width = uint16_t(width);
    fields.height = uint16_t(height);
    fields.depth = uint8_t(depth);
    fields.imageType = imageType;
    return fields;
}

std::vector<uint8_t> TgaStart(const TgaFields& fields) {
    std::vector<uint8_t> bytes = {uint8_t(fields.id.size()), fields.mapType, fields.imageType};
    Append16(bytes, fields.mapFirst);
    Append16(bytes, fields.mapLength);
    bytes.push_back(fields.mapEntryBits);
    for (uint16_t value : {uint16_t(0), uint16_t(0), fields.width, fields.height})
        Append16(bytes, value);
    bytes.push_back(fields.depth);
    bytes.push_back(fields.descriptor);
    bytes.insert(bytes.end(), fields.id.begin(), fields.id.end());
    bytes.insert(bytes.end(), fields.map.begin(), fields.map.end());
    return bytes;
}

std::vector<uint8_t> TgaPackets(const std::vector<uint8_t>& pixels, int pixelBytes) {
    const size_t count = pixels.size() / size_t(pixelBytes);
    auto same = [&](size_t a, size_t b) {
        return std::equal(pixels.begin() + a * pixelBytes, pixels.begin() + (a + 1) * pixelBytes,
                          pixels.begin() + b * pixelBytes);
    };
    std::vector<uint8_t> coded;
    for (size_t at = 0; at < count;) {
        size_t run = 1;
        while (at + run < count && run < 128 && same(at, at + run))
            ++run;
        size_t length = run;
        if (run == 1) {
            while (at + length < count && length < 128 && !same(at + length - 1, at + length))
                ++length;
            if (at + length < count && length > 1)
                --length; // the last one starts the next run
        }
        coded.push_back(uint8_t((run > 1 ? 0x80 : 0) | (length - 1)));
        const size_t stored = run > 1 ? 1 : length;
        coded.insert(coded.end(), pixels.begin() + at * pixelBytes, pixels.begin() + (at + stored) * pixelBytes);
        at += length;
    }
    return coded;
}

std::vector<uint8_t> TgaFile(const TgaFields& fields, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes = TgaStart(fields);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}
