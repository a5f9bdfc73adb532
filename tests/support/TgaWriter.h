#pragma once
// TgaWriter: Targa files as the tests need them, field by field: the
// 18-byte header, the id, the colour map and the pixel data, raw or coded
// in run-length packets.
#include <cstdint>
#include <vector>

struct TgaFields {
    uint8_t mapType = 0;
    uint8_t imageType = 2;
    uint16_t mapFirst = 0;
    uint16_t mapLength = 0;
    uint8_t mapEntryBits = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t depth = 24;
    uint8_t descriptor = 0;
    std::vector<uint8_t> id;
    std::vector<uint8_t> map; // the map's bytes as stored
};

TgaFields TgaOf(int width, int height, int depth, uint8_t imageType);
// Header, id and map.
std::vector<uint8_t> TgaStart(const TgaFields& fields);
// Pixels of the bytes each coded in packets of up to 128: runs of equal
// pixels as run packets, the others as literal packets. The packets run on
// across rows, as the pixels lie in one stream.
std::vector<uint8_t> TgaPackets(const std::vector<uint8_t>& pixels, int pixelBytes);
// The start followed by the data as they are.
std::vector<uint8_t> TgaFile(const TgaFields& fields, const std::vector<uint8_t>& data);
