#include "tests/support/FntWriter.h"

#include <cstring>

namespace {

constexpr uint8_t FirstChar = 0x20;
constexpr uint8_t LastChar = 0x7E;
constexpr int32_t CharWidth = 8;
constexpr int32_t CharHeight = 16;
// The 2.0 header and its table of width and offset words, one entry a
// character and one past the last.
constexpr uint32_t HeaderSize = 118;
constexpr uint32_t Entries = LastChar - FirstChar + 2;
constexpr uint32_t BitsOffset = HeaderSize + Entries * 4;
constexpr uint32_t GlyphBytes = CharHeight; // one column of 8 pixels

class Bytes {
public:
    void U8(uint32_t value) { data.push_back(uint8_t(value)); }
    void U16(uint32_t value) {
        U8(value);
        U8(value >> 8);
    }
    void U32(uint32_t value) {
        U16(value);
        U16(value >> 16);
    }
    void Fill(size_t count) { data.insert(data.end(), count, 0); }
    std::vector<uint8_t> data;
};

} // namespace

std::vector<uint8_t> FntFont(const std::string& faceName) {
    const uint32_t faceOffset = BitsOffset + Entries * GlyphBytes;
    const uint32_t fileSize = faceOffset + uint32_t(faceName.size()) + 1;
    Bytes b;
    b.U16(0x0200); // version
    b.U32(fileSize);
    b.Fill(60);    // copyright
    b.U16(0);      // raster
    b.U16(12);     // points
    b.U16(96);     // vertical resolution
    b.U16(96);     // horizontal resolution
    b.U16(13);     // ascent
    b.U16(0);      // internal leading
    b.U16(0);      // external leading
    b.U8(0);       // italic
    b.U8(0);       // underline
    b.U8(0);       // strike-out
    b.U16(400);    // weight
    b.U8(0);       // ANSI character set
    b.U16(CharWidth);
    b.U16(CharHeight);
    b.U8(0x30);    // FF_MODERN, fixed pitch
    b.U16(CharWidth);
    b.U16(CharWidth);
    b.U8(FirstChar);
    b.U8(LastChar);
    b.U8('?' - FirstChar); // default character
    b.U8(' ' - FirstChar); // break character
    b.U16(0);      // width bytes: unused for a font of fixed boxes
    b.U32(0);      // device name
    b.U32(faceOffset);
    b.U32(0);      // bits pointer
    b.U32(BitsOffset);
    b.U8(0);       // reserved
    for (uint32_t i = 0; i < Entries; ++i) {
        b.U16(CharWidth);
        b.U16(BitsOffset + i * GlyphBytes);
    }
    // Each glyph a box: full top and bottom rows, the side pixels between.
    for (uint32_t i = 0; i < Entries; ++i)
        for (int32_t row = 0; row < CharHeight; ++row)
            b.U8(row == 0 || row == CharHeight - 1 ? 0xFF : 0x81);
    b.data.insert(b.data.end(), faceName.begin(), faceName.end());
    b.U8(0);
    return b.data;
}
