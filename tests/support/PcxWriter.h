#pragma once
// PcxWriter: PCX files as the tests need them, field by field: the 128-byte
// header, lines run-length coded (or data bytes given as they are) and the
// 768-byte palette at the end.
#include <array>
#include <cstdint>
#include <vector>

struct PcxFields {
    uint8_t manufacturer = 10;
    uint8_t version = 5;
    uint8_t encoding = 1;
    uint8_t bits = 8;
    uint8_t planes = 1;
    uint16_t xmin = 0;
    uint16_t ymin = 0;
    uint16_t xmax = 0; // width - 1 when xmin is 0
    uint16_t ymax = 0;
    uint16_t bytesPerLine = 0; // per plane
    std::array<uint8_t, 48> palette = {}; // 16 red, green, blue triples
};

// The fields of a picture of that size, one plane line holding the width.
PcxFields PcxOf(int width, int height, int bits, int planes, uint8_t version = 5);
std::vector<uint8_t> PcxHeader(const PcxFields& fields);
// One line coded: runs of up to 63 equal bytes, single bytes below 192 as
// they are.
std::vector<uint8_t> PcxRuns(const std::vector<uint8_t>& line);
// The header, then each line (all planes of a row) coded, then, when a
// palette of 768 bytes is given, the marker byte and the palette.
std::vector<uint8_t> PcxFile(const PcxFields& fields, const std::vector<std::vector<uint8_t>>& lines,
                             const std::vector<uint8_t>& palette = {}, uint8_t marker = 12);
