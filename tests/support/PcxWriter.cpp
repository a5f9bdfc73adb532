#include "tests/support/PcxWriter.h"

#include <algorithm>

#include "tests/support/ByteEdits.h"

PcxFields PcxOf(int width, int height, int bits, int planes, uint8_t version) {
    PcxFields fields;
    fields.version = version;
    fields.bits = uint8_t(bits);
    fields.planes = uint8_t(planes);
    fields.xmax = uint16_t(width - 1);
    fields.ymax = uint16_t(height - 1);
    fields.bytesPerLine = uint16_t((width * bits + 7) / 8);
    return fields;
}

std::vector<uint8_t> PcxHeader(const PcxFields& fields) {
    std::vector<uint8_t> bytes = {fields.manufacturer, fields.version, fields.encoding, fields.bits};
    for (uint16_t value : {fields.xmin, fields.ymin, fields.xmax, fields.ymax, uint16_t(72), uint16_t(72)})
        Append16(bytes, value);
    bytes.insert(bytes.end(), fields.palette.begin(), fields.palette.end());
    bytes.push_back(0);
    bytes.push_back(fields.planes);
    Append16(bytes, fields.bytesPerLine);
    bytes.resize(128);
    return bytes;
}

std::vector<uint8_t> PcxRuns(const std::vector<uint8_t>& line) {
    std::vector<uint8_t> coded;
    for (size_t at = 0; at < line.size();) {
        size_t run = 1;
        while (at + run < line.size() && run < 63 && line[at + run] == line[at])
            ++run;
        if (run == 1 && line[at] < 192) {
            coded.push_back(line[at]);
        } else {
            coded.push_back(uint8_t(192 + run));
            coded.push_back(line[at]);
        }
        at += run;
    }
    return coded;
}

std::vector<uint8_t> PcxFile(const PcxFields& fields, const std::vector<std::vector<uint8_t>>& lines,
                             const std::vector<uint8_t>& palette, uint8_t marker) {
    std::vector<uint8_t> bytes = PcxHeader(fields);
    for (const std::vector<uint8_t>& line : lines) {
        const std::vector<uint8_t> coded = PcxRuns(line);
        bytes.insert(bytes.end(), coded.begin(), coded.end());
    }
    if (!palette.empty()) {
        bytes.push_back(marker);
        bytes.insert(bytes.end(), palette.begin(), palette.end());
    }
    return bytes;
}
